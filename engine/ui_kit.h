#pragma once
// The interface kit: rounded panels, buttons and icons drawn from signed
// distances by the platform, so they stay sharp at any size. The same look
// fields serve the screen canvas (`UiImage`) and shapes standing in the
// world in front of the camera (`UiShape`).
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace eng {

// Shapes the kit draws, by the name a scene gives in `shape`.
enum class UiShapeKind {
    None,  // a flat rectangle (or the sprite)
    Panel,
    Button,
    Coin,
    Star,
    StarEmpty,
    Lock,
    Pause,
    Settings,
    SoundOn,
    SoundOff,
    Back,
    Plane,
    Circle,
};
inline constexpr int kUiShapeKindCount = 14;

// The kind for a name; an unknown name is logged once and draws as None.
UiShapeKind uiShapeKind(const std::string& name);
const char* uiShapeName(UiShapeKind kind);

// Radius, border and shadow are fractions of the shape's smaller half extent,
// so one look reads the same on a small button and a large panel.
struct UiLook {
    std::string shape;                       // "" flat; else a kit shape name
    Color borderColor{1, 1, 1, 0.55f};       // border of panels and buttons, outline of icons
    float radius = 0.3f;                     // corner rounding of panels and buttons
    float border = 0;                        // border or outline width
    float shadow = 0;                        // soft drop shadow around panels and buttons

    UiShapeKind kind() const;

private:
    mutable std::string resolvedName_;
    mutable UiShapeKind resolved_ = UiShapeKind::None;
};

template <class T>
void describeLook(TypeBuilder<T>& t) {
    t.field("shape", &T::shape)
        .field("borderColor", &T::borderColor)
        .field("radius", &T::radius)
        .field("border", &T::border)
        .field("shadow", &T::shadow);
}

// A kit shape in the object's local x/y plane, a unit square scaled by the
// object like a quad mesh; drawn after the scene's meshes and effects,
// before 3D text, nearer ones over farther ones.
class UiShape : public Component, public UiLook {
public:
    Color color{1, 1, 1, 1};
    int order = 0;  // breaks ties between shapes at the same depth: larger draws later

    static void describe(TypeBuilder<UiShape>& t);
};

}  // namespace eng
