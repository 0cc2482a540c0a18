#include "platform/sdl/sdl_input.h"

#include <SDL.h>

namespace platform {

void SdlInput::setSizes(int windowW, int windowH, int screenW, int screenH) {
    windowW_ = windowW > 0 ? windowW : 1;
    windowH_ = windowH > 0 ? windowH : 1;
    screenW_ = screenW > 0 ? screenW : 1;
    screenH_ = screenH > 0 ? screenH : 1;
}

eng::Vec2 SdlInput::fromWindow(float x, float y) const {
    return {x * screenW_ / windowW_, y * screenH_ / windowH_};
}

eng::Vec2 SdlInput::fromTouch(float nx, float ny) const { return {nx * screenW_, ny * screenH_}; }

PixelRect SdlInput::picture() const {
    if (picture_.width > 0 && picture_.height > 0) return picture_;
    return {0, 0, static_cast<float>(screenW_), static_cast<float>(screenH_)};
}

void SdlInput::push(eng::InputEvent::Kind kind, eng::Vec2 p) {
    eng::InputEvent e;
    e.kind = kind;
    e.position = p;
    queue_.push_back(e);
}

// One pointer at a time: whichever of the mouse and a finger went down first holds it until it lifts.
void SdlInput::pointer(Owner who, eng::InputEvent::Kind kind, eng::Vec2 p) {
    using K = eng::InputEvent::Kind;
    const PixelRect pic = picture();
    switch (kind) {
        case K::PointerDown:
            if (owner_ != Owner::None || !pic.contains(p)) return;  // on a bar: outside the game
            owner_ = who;
            push(K::PointerDown, p);
            return;
        case K::PointerMove:
            if (owner_ == who) push(K::PointerMove, pic.clamp(p));
            else if (owner_ == Owner::None && pic.contains(p)) push(K::PointerMove, p);
            return;
        case K::PointerUp:
            if (owner_ != who) return;
            owner_ = Owner::None;
            push(K::PointerUp, pic.clamp(p));
            return;
        default: return;
    }
}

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
            if (keysOnly_ || finger_ != -1 || owner_ != Owner::None) return true;  // one finger steers; others are ignored
            finger_ = static_cast<long long>(e.tfinger.fingerId);
            pointer(Owner::Finger, K::PointerDown, fromTouch(e.tfinger.x, e.tfinger.y));
            if (owner_ != Owner::Finger) finger_ = -1;  // it landed on a bar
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
            if (e.key.repeat) return true;
            eng::InputEvent k;
            k.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            switch (e.key.keysym.sym) {
                case SDLK_SPACE: k.key = eng::Key::Space; break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: k.key = eng::Key::Escape; break;
                case SDLK_F3: k.key = eng::Key::F3; break;
                default: return false;
            }
            queue_.push_back(k);
            return true;
        }
        default: return false;
    }
}

void SdlInput::poll(std::uint64_t, std::vector<eng::InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace platform
