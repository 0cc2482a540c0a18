#pragma once
// The player's options, kept in the preferences and applied at once: screen
// shake, reduced flashes, the colour-safe palette, text size and full screen
// (the volumes are in effects/sound.h). Every camera shake and every flash of
// the game asks the one gate of its kind, so an option reaches all of them.
#include "engine/engine.h"

namespace effects {

inline constexpr const char* kScreenShakeKey = "screen_shake";        // true or false; missing: on
inline constexpr const char* kReducedFlashesKey = "reduced_flashes";  // true or false; missing: off
inline constexpr const char* kPaletteKey = "palette";                 // "normal" or "colour_safe"
inline constexpr const char* kTextSizeKey = "text_size";              // "normal" or "large"
// The options screen's name for full screen, which the window keeps as eng::kFullScreenKey.
inline constexpr const char* kFullScreenOption = "full_screen";

// A flash with reduced flashes shows at this share of its strength; a full-screen flash not at all.
inline constexpr float kReducedFlash = 0.25f;
// Large text is drawn this much larger, no wider than a label's fitWidth.
inline constexpr float kLargeTextScale = 1.2f;

// The gate of every camera shake and kick.
bool screenShakeOn(eng::World& world);
// The gate of every flash: 1, or kReducedFlash while the player asked for reduced flashes.
float flashStrength(eng::World& world);
// A flash colour as it is shown: its channels (not its alpha) times flashStrength.
eng::Color flashColour(eng::World& world, const eng::Color& colour);
bool colourSafePalette(eng::World& world);
bool largeText(eng::World& world);
bool fullScreen(eng::World& world);

void setScreenShake(eng::World& world, bool on);
void setReducedFlashes(eng::World& world, bool on);
void setColourSafePalette(eng::World& world, bool on);
void setLargeText(eng::World& world, bool on);
// Kept as the window's own preference and asked of the platform, which shows it from the next frame.
void setFullScreen(eng::World& world, bool on);

// What the engine holds for the options (the text scale), from the preferences; at start-up.
void applyOptions(eng::World& world);

}  // namespace effects

// With the colour-safe palette, shows the model node `safeNode` on this object's
// renderer instead of its own (a shot or item of a shape no other kind has).
class COLOUR_SAFE : public eng::Component {
public:
    std::string safeNode;

    static void describe(eng::TypeBuilder<COLOUR_SAFE>& t);
    void onCreate() override;
};
