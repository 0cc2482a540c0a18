#pragma once
// Real input as the engine reads it: the mouse, or the first finger of a touch
// screen, as the one primary pointer in pixels of the world's screen (origin
// top left), and the keys the game knows. Only the picture counts as the
// screen: a press on a bar beside it is ignored, and a drag that leaves it is
// held at its edge, as a finger is at the edge of a phone. Gamepads come
// through SDL's game controller API, opened as they are plugged in: their
// buttons arrive as the engine's pad keys, the left stick as StickMove.
#include <map>
#include <vector>

#include "engine/input.h"
#include "platform/pointer_gate.h"
#include "platform/presentation.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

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
    ~SdlInput() override;

    int padsOpen() const { return static_cast<int>(pads_.size()); }

private:
    using Owner = PointerGate::Owner;
    bool padEvent(const SDL_Event& e);
    eng::Vec2 fromWindow(float x, float y) const;
    eng::Vec2 fromTouch(float nx, float ny) const;
    PixelRect picture() const;
    void pointer(Owner who, eng::InputEvent::Kind kind, eng::Vec2 p);

    std::vector<eng::InputEvent> queue_;
    int windowW_ = 1, windowH_ = 1, screenW_ = 1, screenH_ = 1;
    PixelRect picture_;
    PointerGate gate_;  // what holds the pointer down
    long long finger_ = -1;      // the finger that is the pointer, -1 none
    bool keysOnly_ = false;
    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
    eng::Vec2 stick_{0, 0};
};

// A script's gamepad played on a virtual pad of SDL's own, so what it does comes back through the
// same game controller path a real pad takes (plugging in included): its "pad" entries plug the pad
// in and out, "stick" tilts the left stick, the pad keys press its buttons. Everything else of the
// script passes through. Needs SDL's joystick and game controller parts started.
class VirtualPad : public eng::InputSource {
public:
    explicit VirtualPad(std::shared_ptr<eng::InputSource> script) : script_(std::move(script)) {}
    ~VirtualPad() override;
    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;

private:
    bool attach();
    void detach();
    std::shared_ptr<eng::InputSource> script_;
    std::vector<eng::InputEvent> scratch_;
    _SDL_Joystick* joystick_ = nullptr;
    int deviceIndex_ = -1;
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
