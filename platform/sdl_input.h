#pragma once
// Real input as the engine reads it: the mouse or the first finger as the
// primary pointer, in pixels of the world's screen (origin top left), and
// the keys the game knows.
#include <vector>

#include "engine/input.h"

union SDL_Event;

namespace platform {

class SdlInput : public eng::InputSource {
public:
    // Pixel sizes of the window (SDL's mouse coordinates) and of the screen the world draws to.
    void setSizes(int windowW, int windowH, int screenW, int screenH);
    // True when the event was an input event it took.
    bool handle(const SDL_Event& e);
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;

private:
    eng::Vec2 fromWindow(float x, float y) const;
    eng::Vec2 fromTouch(float nx, float ny) const;
    void push(eng::InputEvent::Kind kind, eng::Vec2 p);

    std::vector<eng::InputEvent> queue_;
    int windowW_ = 1, windowH_ = 1, screenW_ = 1, screenH_ = 1;
    long long finger_ = -1;  // the finger that is the pointer, -1 none
    bool mouseDown_ = false;
};

}  // namespace platform
