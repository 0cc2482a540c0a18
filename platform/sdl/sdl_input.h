#pragma once
// Real input as the engine reads it: the mouse, or the first finger of a touch
// screen, as the one primary pointer in pixels of the world's screen (origin
// top left), and the keys the game knows. Only the picture counts as the
// screen: a press on a bar beside it is ignored, and a drag that leaves it is
// held at its edge, as a finger is at the edge of a phone.
#include <vector>

#include "engine/input.h"
#include "platform/presentation.h"

union SDL_Event;

namespace platform {

class SdlInput : public eng::InputSource {
public:
    // Pixel sizes of the window (SDL's mouse coordinates) and of the screen the world draws to.
    void setSizes(int windowW, int windowH, int screenW, int screenH);
    // The picture in screen pixels; unset (or empty), the whole screen.
    void setPicture(const PixelRect& picture) { picture_ = picture; }
    // While the autopilot or a script holds the pointer, only keys come from the player.
    void setKeysOnly(bool on) { keysOnly_ = on; }
    // True when the event was an input event it took (used or deliberately dropped).
    bool handle(const SDL_Event& e);
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;

private:
    enum class Owner { None, Mouse, Finger };
    eng::Vec2 fromWindow(float x, float y) const;
    eng::Vec2 fromTouch(float nx, float ny) const;
    PixelRect picture() const;
    void pointer(Owner who, eng::InputEvent::Kind kind, eng::Vec2 p);
    void push(eng::InputEvent::Kind kind, eng::Vec2 p);

    std::vector<eng::InputEvent> queue_;
    int windowW_ = 1, windowH_ = 1, screenW_ = 1, screenH_ = 1;
    PixelRect picture_;
    Owner owner_ = Owner::None;  // what holds the pointer down
    long long finger_ = -1;      // the finger that is the pointer, -1 none
    bool keysOnly_ = false;
};

// Feeds the world from two sources: the autopilot or a script for the pointer, the player's keys beside it.
class MergedInput : public eng::InputSource {
public:
    MergedInput(std::shared_ptr<eng::InputSource> first, std::shared_ptr<eng::InputSource> second)
        : first_(std::move(first)), second_(std::move(second)) {}
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override {
        first_->poll(frame, out);
        second_->poll(frame, out);
    }

private:
    std::shared_ptr<eng::InputSource> first_, second_;
};

}  // namespace platform
