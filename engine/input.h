#pragma once
// Input as components read it: the primary pointer (mouse or first touch),
// the keys, a gamepad's buttons and left stick, and the "Fire1" button.
// Positions are pixels of the screen, origin top left.
//
// Each frame the world asks its InputSource for the events of that frame;
// the platform feeds real events, tests and replays feed a timeline. Held
// keys and the stick steer through the pointer: the application turns them
// into a drag before the world sees them (app/device_input.h), so the game
// reads one stream whatever the device.
#include <array>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

// Keys of a keyboard, then the buttons of a gamepad (named by their place on the usual pad: A the
// bottom face button, B the right one). Names are those keyName gives ("Left", "A", "7", "PadB").
enum class Key {
    Space, Escape, F3,
    Left, Right, Up, Down, Enter, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftShoulder, PadRightShoulder, PadLeftStick, PadRightStick,
    PadUp, PadDown, PadLeft, PadRight,
};
inline constexpr int kKeyCount = static_cast<int>(Key::PadRight) + 1;

const char* keyName(Key k);
std::optional<Key> keyFromName(std::string_view name);
inline bool isPadKey(Key k) { return k >= Key::PadA; }

struct InputEvent {
    // StickMove: a gamepad's left stick now stands at `position`, each axis in [-1, 1], x right and y
    // down as on the screen. PadConnected / PadDisconnected: a gamepad came or went (one that goes
    // lets go of its buttons and stick).
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, StickMove, PadConnected, PadDisconnected };
    Kind kind = Kind::PointerMove;
    Vec2 position{0, 0};  // pointer events; the stick
    Key key = Key::Space;  // key events
};

// What the player's keys do: each action has two slots, each empty or one key, and a key serves
// one slot at most. Back stays Escape (and a gamepad's B) whatever the map says, so no choice can
// leave a player without a way out. Kept in the preferences under "controls".
enum class Action { Left, Right, Up, Down, Confirm };
inline constexpr int kActionCount = 5;
const char* actionName(Action a);  // "left", "right", "up", "down", "confirm"

struct Controls {
    static constexpr int kSlots = 2;
    std::array<std::array<std::optional<Key>, kSlots>, kActionCount> keys{};

    static Controls defaults();  // arrows and WASD; Enter and the keypad's Enter confirm
    bool bound(Action a, Key k) const;
    std::optional<Key> key(Action a, int slot) const { return keys[static_cast<int>(a)][slot]; }
    // Puts `k` in the slot and takes it out of every other one.
    void assign(Action a, int slot, Key k);
    bool operator==(const Controls&) const = default;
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

    // Reads a JSON array of events, each with its "frame":
    //   {"pointer": "down"|"move"|"up", "x": px, "y": px}
    //   {"key": NAME} (a tap: down this frame, up the next) or {"key": NAME, "state": "down"|"up"}
    //   {"stick": [x, y]}, {"pad": "connect"|"disconnect"}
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
    const std::vector<Key>& keysPressed() const { return keysPressed_; }  // in the order they went down
    Vec2 stick() const { return stick_; }  // a gamepad's left stick, (0, 0) at rest or without a pad

    // ---- the player's key map, read by the application's device layer every frame
    Controls& controls() { return controls_; }
    const Controls& controls() const { return controls_; }
    // While on, keys are being read for the key map: the device layer neither steers nor moves the focus.
    void setKeyCapture(bool on) { keyCapture_ = on; }
    bool keyCapture() const { return keyCapture_; }

    // ---- back: Escape on a desktop (a gamepad's B arrives as Escape), the system back button on a phone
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
    Vec2 stick_{0, 0};
    bool backClaimed_ = false;
    Controls controls_ = Controls::defaults();
    bool keyCapture_ = false;
};

}  // namespace eng
