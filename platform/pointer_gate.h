#pragma once
// The one pointer both backends hand the game: whichever of the mouse and a finger went
// down first holds it until it lifts, a press on a bar beside the picture is outside the
// game, and a held pointer that leaves the picture stays on its edge.
#include <vector>

#include "engine/input.h"
#include "platform/presentation.h"

namespace platform {

class PointerGate {
public:
    enum class Owner { None, Mouse, Finger };
    Owner owner() const { return owner_; }

    // `picture` in screen pixels; what passes is appended to `out`.
    void feed(Owner who, eng::InputEvent::Kind kind, eng::Vec2 p, const PixelRect& picture,
              std::vector<eng::InputEvent>& out) {
        using K = eng::InputEvent::Kind;
        switch (kind) {
            case K::PointerDown:
                if (owner_ != Owner::None || !picture.contains(p)) return;  // on a bar: outside the game
                owner_ = who;
                out.push_back(event(K::PointerDown, p));
                return;
            case K::PointerMove:
                if (owner_ == who) out.push_back(event(K::PointerMove, picture.clamp(p)));
                else if (owner_ == Owner::None && picture.contains(p)) out.push_back(event(K::PointerMove, p));
                return;
            case K::PointerUp:
                if (owner_ != who) return;
                owner_ = Owner::None;
                out.push_back(event(K::PointerUp, picture.clamp(p)));
                return;
            default: return;
        }
    }

private:
    static eng::InputEvent event(eng::InputEvent::Kind kind, eng::Vec2 p) {
        eng::InputEvent e;
        e.kind = kind;
        e.position = p;
        return e;
    }
    Owner owner_ = Owner::None;
};

}  // namespace platform
