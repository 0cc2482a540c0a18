/*
 * Reads and writes the player's display options through the world's preferences; no copy is kept
 * here, so each getter asks again at every call. Text size and full screen also have state on the
 * screen object, which their setters update. The colour-safe palette takes effect through
 * COLOUR_SAFE, which reads it once, on creation.
 */
#include "effects/options.h"

namespace {
// Any stored text other than these exact words reads as the normal setting.
constexpr const char* kColourSafe = "colour_safe";
constexpr const char* kLarge = "large";
}  // namespace

bool effects::screenShakeOn(eng::World& world) { return world.preferences().getBool(kScreenShakeKey, true); }

float effects::flashStrength(eng::World& world) {
    return world.preferences().getBool(kReducedFlashesKey, false) ? kReducedFlash : 1.0f;
}

eng::Color effects::flashColour(eng::World& world, const eng::Color& c) {
    const float k = flashStrength(world);
    // With reduced flashes a red of 0.8 becomes 0.2; alpha stays, so the flash darkens without
    // turning more transparent.
    return {c.r * k, c.g * k, c.b * k, c.a};
}

bool effects::colourSafePalette(eng::World& world) {
    return world.preferences().getString(kPaletteKey, "normal") == kColourSafe;
}

bool effects::largeText(eng::World& world) { return world.preferences().getString(kTextSizeKey, "normal") == kLarge; }

bool effects::fullScreen(eng::World& world) { return world.preferences().getInt(eng::kFullScreenKey, 0) == 1; }

void effects::setScreenShake(eng::World& world, bool on) { world.preferences().setBool(kScreenShakeKey, on); }

void effects::setReducedFlashes(eng::World& world, bool on) { world.preferences().setBool(kReducedFlashesKey, on); }

void effects::setColourSafePalette(eng::World& world, bool on) {
    world.preferences().setString(kPaletteKey, on ? kColourSafe : "normal");
}

void effects::setLargeText(eng::World& world, bool on) {
    world.preferences().setString(kTextSizeKey, on ? kLarge : "normal");
    // Must follow the write, since applyOptions reads the preference back to pick the scale.
    applyOptions(world);
}

void effects::setFullScreen(eng::World& world, bool on) {
    world.preferences().setInt(eng::kFullScreenKey, on ? 1 : 0);
    world.screen().windowFullScreenRequest = on;
}

void effects::applyOptions(eng::World& world) { world.screen().textScale = largeText(world) ? kLargeTextScale : 1.0f; }

// ---------------------------------------------------------------- COLOUR_SAFE

void COLOUR_SAFE::describe(eng::TypeBuilder<COLOUR_SAFE>& t) { t.field("safeNode", &COLOUR_SAFE::safeNode); }

void COLOUR_SAFE::onCreate() {
    // Each copy decides as it is made, so shots and items spawned later follow the palette too.
    if (safeNode.empty() || !effects::colourSafePalette(world())) return;
    // An object without a renderer is left as it is.
    if (eng::Renderer* r = object().getComponent<eng::Renderer>()) r->modelNode = safeNode;
}
