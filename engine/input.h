#pragma once
// Input as components read it: the primary pointer (mouse or first touch),
// a few keys and the "Fire1" button. Positions are pixels of the screen,
// origin top left.
//
// Each frame the world asks its InputSource for the events of that frame;
// the platform feeds real events, tests and replays feed a timeline.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class Key { Space, Escape, F3 };

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Kind kind = Kind::PointerMove;
    Vec2 position{0, 0};  // pointer events
    Key key = Key::Space;  // key events
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that happen in the given frame.
    virtual void poll(std::uint64_t frame, std::vector<InputEvent>& out) = 0;
    // The length the frame about to run is given (asked before its clock moves and before
    // poll): a source that plays a recording back hands out the recorded lengths, so the
    // game steps exactly as it did. Others keep the runner's.
    virtual float frameSeconds(float realSeconds) { return realSeconds; }
};

// A timeline of events by frame number (tests, replays, the headless runner).
class ScriptedInput : public InputSource {
public:
    struct Entry {
        std::uint64_t frame;
        InputEvent event;
    };
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<Entry> entries);
    void add(std::uint64_t frame, InputEvent e);
    void poll(std::uint64_t frame, std::vector<InputEvent>& out) override;

    // Reads [{"frame": N, "pointer": "down"|"move"|"up", "x": px, "y": px} | {"frame": N, "key": "Space"}];
    // nullptr with *error on malformed input.
    static std::unique_ptr<ScriptedInput> fromJson(std::string_view text, std::string* error);

private:
    std::vector<Entry> entries_;  // sorted by frame
    size_t next_ = 0;
};

class Input {
public:
    // ---- primary pointer
    bool pointerPressed() const { return pressed_; }    // went down this frame
    bool pointerReleased() const { return released_; }  // went up this frame
    bool pointerHeld() const { return down_ || pressed_; }  // down, the frame of the press included
    Vec2 pointerPosition() const { return position_; }

    // ---- keys and buttons
    bool keyPressed(Key k) const;  // went down this frame
    bool keyHeld(Key k) const;
    bool button(std::string_view name) const;         // "Fire1": the pointer or Space held
    bool buttonPressed(std::string_view name) const;  // "Fire1": went down this frame

    // ---- back: Escape on a desktop, the system back button on a phone
    bool backPressed() const { return keyPressed(Key::Escape); }
    // True for the first caller in the frame back went down; that caller acts on it and later
    // callers in the same frame see it taken, so one press never closes two things.
    bool claimBack();

    // Called by the world at the start of each frame.
    void beginFrame(const std::vector<InputEvent>& events);

private:
    bool pressed_ = false, released_ = false, down_ = false;
    Vec2 position_{0, 0};
    std::vector<Key> keysDown_, keysPressed_;
    bool backClaimed_ = false;
};

}  // namespace eng
