/*
 * Turns SDL events into engine input events and holds them in one queue until the engine polls.
 * handle() deals with pointer, finger and key events and leaves the rest to padEvent(), while
 * poll() hands the queue over in order of arrival. Pointer positions are first scaled to screen
 * pixels with the sizes given to setSizes(), then fed to the gate together with the picture's
 * bounds. VirtualPad goes the opposite way: it plays a script's pad events on a virtual SDL
 * joystick, whose changes come back as SDL events.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/log.h"

namespace platform {

namespace {

// Letters and digits are mapped by offset, so eng::Key must keep each of these runs unbroken and
// in SDL's order: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. A key without a match gives
// nullopt, and handle() then reports the event as not taken.
std::optional<eng::Key> keyOf(SDL_Keycode sym) {
    using eng::Key;
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    // SDL numbers the keypad 1 to 9 and then 0, so keypad 0 falls outside this run and has its own
    // case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE:
        // Android's back button does what Escape does.
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_F3: return Key::F3;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_KP_0: return Key::Keypad0;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        default: return std::nullopt;
    }
}

// The engine's pad keys in SDL's button order, so a button's number picks its key.
constexpr eng::Key kPadButtons[] = {
    eng::Key::PadA,         eng::Key::PadB,          eng::Key::PadX,
    eng::Key::PadY,         eng::Key::PadBack,       eng::Key::PadBack /* guide */,
    eng::Key::PadStart,     eng::Key::PadLeftStick,  eng::Key::PadRightStick,
    eng::Key::PadLeftShoulder, eng::Key::PadRightShoulder, eng::Key::PadUp,
    eng::Key::PadDown,      eng::Key::PadLeft,       eng::Key::PadRight,
};
// Checks the table's length only: a missing or extra entry stops the build, but a swapped pair
// does not.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == sizeof kPadButtons / sizeof kPadButtons[0]);

// Searches kPadButtons backwards, from key to button. PadBack stands there for both back and
// guide; guide is skipped, so a script's PadBack presses back.
std::optional<SDL_GameControllerButton> buttonOf(eng::Key k) {
    for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b)
        if (b != SDL_CONTROLLER_BUTTON_GUIDE && kPadButtons[b] == k) return static_cast<SDL_GameControllerButton>(b);
    return std::nullopt;
}

// Sint16 reaches down to -32768, which divided by 32767 lies just below -1, hence the clamp.
float axis(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// pads_ owns one open handle per entry, so this object has to go before SDL_Quit().
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Cases that break out of the switch queue the event they filled in; those that return true early
// took the event but queue nothing. False is left for event types that are not a pad's.
bool SdlInput::padEvent(const SDL_Event& e) {
    using K = eng::InputEvent::Kind;
    eng::InputEvent out;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Here `which` is a device index, which shifts as devices come and go; in the removal
            // event it is the instance id. That is why pads_ is keyed by instance id.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                eng::logWarning(std::string("input: a gamepad could not be opened: ") + SDL_GetError());
                return true;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id)) {  // announced twice (at start-up and again): already open
                // SDL counts the opens of a controller, so this undoes only the second one and the
                // handle in pads_ stays valid.
                SDL_GameControllerClose(pad);
                return true;
            }
            pads_[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            eng::logInfo(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
            out.kind = K::PadConnected;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return true;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            eng::logInfo("input: gamepad disconnected");
            // stick_ is shared by the pads. Left tilted, the old value of one axis would go out
            // again with the next move of the other.
            stick_ = {0, 0};
            out.kind = K::PadDisconnected;  // lets go of whatever it held
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons past the D-pad, such as paddles, have no entry in kPadButtons, so they are
            // dropped before the lookup.
            if (e.cbutton.button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return true;
            out.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? K::KeyDown : K::KeyUp;
            out.key = kPadButtons[e.cbutton.button];
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL reports one axis per event, so stick_ remembers the other: x at 32767 and then y
            // at -32767 queue (1, 0) and (1, -1) when the stick started centred.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = axis(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = axis(e.caxis.value);
            else return true;
            out.kind = K::StickMove;
            out.position = stick_;
            break;
        }
        default: return false;
    }
    queue_.push_back(out);
    return true;
}

// ---- a virtual pad for scripts

VirtualPad::~VirtualPad() { detach(); }

// Does nothing if the pad is already there, so poll() can call it before each stick or button
// change, and a script that never plugs its pad in still gets one.
bool VirtualPad::attach() {
    if (joystick_) return true;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "scripted pad";
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    // Either step can fail. A device that was attached but not opened is detached again, and
    // joystick_ stays null, so the next call tries afresh.
    if (deviceIndex_ < 0 || !(joystick_ = SDL_JoystickOpen(deviceIndex_))) {
        eng::logError(std::string("input: the script's virtual gamepad could not be made: ") + SDL_GetError());
        if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
        deviceIndex_ = -1;
        return false;
    }
    return true;
}

void VirtualPad::detach() {
    if (!joystick_) return;
    // The index may have moved as other devices came and went: find the pad by its instance.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    // Closing ends the handle, which is why the id was read first. The device itself stays until
    // it is detached below.
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    deviceIndex_ = -1;
}

// Pad events change the virtual joystick instead of going to `out`; they reach SdlInput::handle()
// once SDL's events are pumped again.
void VirtualPad::poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) {
    using K = eng::InputEvent::Kind;
    // Sources append to the vector they are given, so last frame's events would be played again
    // without this.
    scratch_.clear();
    script_->poll(frame, scratch_);
    for (const eng::InputEvent& e : scratch_) {
        const bool padKey = (e.kind == K::KeyDown || e.kind == K::KeyUp) && eng::isPadKey(e.key);
        if (e.kind == K::PadConnected) {
            attach();
        } else if (e.kind == K::PadDisconnected) {
            detach();
        } else if (e.kind == K::StickMove) {
            if (!attach()) continue;
            // The reverse of axis(), for tilts within -1 to 1: 0.5 becomes 16383 and is read back
            // as just under 0.5.
            SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(e.position.x * 32767));
            SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(e.position.y * 32767));
        } else if (padKey) {
            const std::optional<SDL_GameControllerButton> b = buttonOf(e.key);
            // A pad key without a button is dropped here, not passed through, and does not plug
            // the pad in.
            if (b && attach()) SDL_JoystickSetVirtualButton(joystick_, *b, e.kind == K::KeyDown ? 1 : 0);
        } else {
            out.push_back(e);
        }
    }
}

// Sizes are kept at 1 or more because fromWindow() divides by the window's.
void SdlInput::setSizes(int windowW, int windowH, int screenW, int screenH) {
    windowW_ = windowW > 0 ? windowW : 1;
    windowH_ = windowH > 0 ? windowH : 1;
    screenW_ = screenW > 0 ? screenW : 1;
    screenH_ = screenH > 0 ? screenH : 1;
}

// Window units and drawable pixels can differ: x = 400 in a window 800 wide over a screen of 1600
// gives 800.
eng::Vec2 SdlInput::fromWindow(float x, float y) const {
    return {x * screenW_ / windowW_, y * screenH_ / windowH_};
}

// SDL gives touches as fractions of the window, so the window's size plays no part.
eng::Vec2 SdlInput::fromTouch(float nx, float ny) const { return {nx * screenW_, ny * screenH_}; }

PixelRect SdlInput::picture() const {
    if (picture_.width > 0 && picture_.height > 0) return picture_;
    return {0, 0, static_cast<float>(screenW_), static_cast<float>(screenH_)};
}

// Mouse and finger share this one gate, whose owner() handle() reads back to see who holds the
// pointer.
void SdlInput::pointer(Owner who, eng::InputEvent::Kind kind, eng::Vec2 p) { gate_.feed(who, kind, p, picture(), queue_); }

bool SdlInput::handle(const SDL_Event& e) {
    using K = eng::InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (!keysOnly_)
                pointer(Owner::Mouse, e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                        fromWindow(float(e.button.x), float(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            if (!keysOnly_) pointer(Owner::Mouse, K::PointerMove, fromWindow(float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            if (keysOnly_ || finger_ != -1 || gate_.owner() != Owner::None) return true;  // one finger steers; others are ignored
            finger_ = static_cast<long long>(e.tfinger.fingerId);
            pointer(Owner::Finger, K::PointerDown, fromTouch(e.tfinger.x, e.tfinger.y));
            // Without this, finger_ would stay taken and new touches would be ignored until this
            // finger lifted.
            if (gate_.owner() != Owner::Finger) finger_ = -1;  // it landed on a bar
            return true;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) != finger_) return true;
            pointer(Owner::Finger, K::PointerMove, fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (static_cast<long long>(e.tfinger.fingerId) != finger_) return true;
            finger_ = -1;
            pointer(Owner::Finger, K::PointerUp, fromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives a single KeyDown.
            if (e.key.repeat) return true;
            eng::InputEvent k;
            k.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            const std::optional<eng::Key> key = keyOf(e.key.keysym.sym);
            if (!key) return false;
            k.key = *key;
            queue_.push_back(k);
            return true;
        }
        default: return padEvent(e);
    }
}

// Appends without clearing `out`, since MergedInput collects two sources in the same vector.
void SdlInput::poll(std::uint64_t, std::vector<eng::InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace platform
