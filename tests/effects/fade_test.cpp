/*
 * Checks fades by stepping a scene a counted number of frames and reading the alpha they leave
 * behind. Screen fades are read from an image's colour, the panel fade from a renderer's material,
 * and the loading indicators from their active flags. Most checks come in pairs, one just before a
 * fade or delay should end and one just after, which pins down its length without relying on an
 * exact frame.
 */
#include <gtest/gtest.h>

#include "effects/fade.h"
#include "tests/game_world.h"

namespace {
// A function call can stand inside the gtest macros, where the commas of a bare braced list would
// be taken as separating macro arguments.
eng::Color rgba(float r, float g, float b, float a) { return {r, g, b, a}; }

struct Fades {
    std::unique_ptr<eng::World> w;
    explicit Fades(const std::string& name) : w(gametest::makeWorld(name)) { EXPECT_TRUE(w->loadSceneNow("FX_FADE")); }
    eng::Color imageColour(const char* name) const { return gametest::componentOn<eng::UiImage>(*w, name)->color; }
};
// Searches the root list, which also holds objects that are still inactive, as the loading
// indicators are at first. A missing name throws, so the test fails there.
eng::SceneObject& rootNamed(eng::World& w, const char* name) {
    for (auto& r : w.roots())
        if (r->name() == name) return *r;
    throw std::runtime_error(name);
}
}  // namespace

TEST(ScreenFade, AFastWhiteFadeClearsTheScreenInAboutSixHundredthsOfASecond) {
    Fades f("fx_fade_white");
    EXPECT_EQ(f.imageColour("WHITE_SCREEN"), rgba(1, 1, 1, 1));  // opaque from creation
    // Still visible after 3 frames (0.05 s) and clear after 4 (0.067 s), which puts the rate
    // between 15 and 20 per second.
    gametest::frames(*f.w, 3);
    EXPECT_GT(f.imageColour("WHITE_SCREEN").a, 0.0f);
    gametest::frames(*f.w, 1);
    EXPECT_EQ(f.imageColour("WHITE_SCREEN"), rgba(1, 1, 1, 0));
    gametest::frames(*f.w, 30);
    EXPECT_EQ(f.imageColour("WHITE_SCREEN"), rgba(1, 1, 1, 0));
}

TEST(ScreenFade, AFadeInReachesOpaqueOverItsTimeAndCanBeUndone) {
    Fades f("fx_fade_black");
    FADE* fade = gametest::componentOn<FADE>(*f.w, "BLACK_SCREEN");
    EXPECT_EQ(f.imageColour("BLACK_SCREEN").a, 0.0f);
    gametest::frames(*f.w, 15);  // a quarter second at 2 per second
    EXPECT_NEAR(f.imageColour("BLACK_SCREEN").a, 0.5f, 1e-4f);
    // 28 frames at 2 per second give 0.933; the next 4 pass the full 30, so alpha must stop at
    // exactly 1.
    gametest::frames(*f.w, 13);
    EXPECT_LT(f.imageColour("BLACK_SCREEN").a, 1.0f);
    gametest::frames(*f.w, 4);
    EXPECT_EQ(f.imageColour("BLACK_SCREEN"), rgba(0, 0, 0, 1));

    fade->White = true;  // reversed at run time
    gametest::frames(*f.w, 15);
    EXPECT_NEAR(f.imageColour("BLACK_SCREEN").a, 0.5f, 1e-4f);
    gametest::frames(*f.w, 20);
    EXPECT_EQ(f.imageColour("BLACK_SCREEN"), rgba(0, 0, 0, 0));
}

TEST(ScreenFade, TheLoadingIndicatorComesAfterItsDelayOnlyWhenAskedFor) {
    Fades f("fx_fade_loading");
    eng::SceneObject& black = rootNamed(*f.w, "LOADING_BLACK");
    eng::SceneObject& white = rootNamed(*f.w, "LOADING_WHITE");
    eng::SceneObject& panel = rootNamed(*f.w, "LOADING_PANEL");
    gametest::frames(*f.w, 4);  // 0.067 s
    EXPECT_FALSE(black.activeSelf());
    // Seven frames are 0.117 s, so the delay ends between 0.067 s and that.
    gametest::frames(*f.w, 3);
    EXPECT_TRUE(black.activeSelf());
    gametest::frames(*f.w, 26);  // 0.55 s: past the panel's half second
    EXPECT_TRUE(panel.activeSelf());
    gametest::frames(*f.w, 60);
    EXPECT_FALSE(white.activeSelf());
}

TEST(PanelFade, FadesItsFirstRendererOwnMaterialOnly) {
    Fades f("fx_fade_panel");
    eng::Renderer* first = gametest::componentOn<eng::Renderer>(*f.w, "PANEL_MESH");
    eng::Renderer* other = gametest::componentOn<eng::Renderer>(*f.w, "OTHER_MESH");
    EXPECT_EQ(gametest::componentOn<FADE_1>(*f.w, "PANEL")->PANELL.get(), first);
    EXPECT_TRUE(first->hasOwnMaterial());
    EXPECT_EQ(first->material().color, rgba(0.2f, 0.4f, 0.6f, 1));
    gametest::frames(*f.w, 30);
    EXPECT_NEAR(first->material().color.a, 0.5f, 1e-4f);
    // 62 frames overrun the one-second fade, yet alpha stops at 0 and the other channels stay as
    // they were.
    gametest::frames(*f.w, 32);
    EXPECT_EQ(first->material().color, rgba(0.2f, 0.4f, 0.6f, 0));
    EXPECT_FALSE(other->hasOwnMaterial());
    EXPECT_EQ(other->sharedMaterial()->color, rgba(1, 1, 1, 1));
}
