/*
 * Translates between shape names and kinds through one table, and lets each look remember the kind
 * of its current name.
 */
#include "engine/ui_kit.h"

#include <array>
#include <set>

#include "engine/log.h"

namespace eng {

namespace {
// Indexed by the enum's value, so the order must match UiShapeKind: "coin" at 3 is Coin.
constexpr std::array<const char*, kUiShapeKindCount> kNames = {
    "", "panel", "button", "coin", "star", "star_empty", "lock", "pause", "settings", "sound_on", "sound_off",
    "back", "plane", "circle"};
}

UiShapeKind uiShapeKind(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<UiShapeKind>(i);
    static std::set<std::string> warned;
    if (warned.insert(name).second) logWarning("ui: unknown shape '" + name + "' draws as a flat rectangle");
    return UiShapeKind::None;
}

const char* uiShapeName(UiShapeKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kNames.size() ? kNames[i] : "";
}

// A fresh look holds an empty resolved name and None, which already agree, so an unset shape needs
// no lookup.
UiShapeKind UiLook::kind() const {
    // Resolved once per name: the frame asks for every shape it draws.
    if (resolvedName_ != shape) {
        resolvedName_ = shape;
        resolved_ = uiShapeKind(shape);
    }
    return resolved_;
}

void UiShape::describe(TypeBuilder<UiShape>& t) {
    describeLook(t);
    t.field("color", &UiShape::color).field("order", &UiShape::order);
}

}  // namespace eng
