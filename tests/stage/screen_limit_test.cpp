/*
 * Checks how the picture is fitted to screens of other shapes, first as plain arithmetic and then
 * through loaded scenes. The expected viewports are fractions of the screen: a wider screen gets
 * equal bars left and right, a narrower one above and below. The scene tests change the screen or
 * clock before the load under test, then run frames before reading the results.
 */
#include <gtest/gtest.h>

#include "lobby/settings.h"
#include "stage/screen_limit.h"
#include "tests/game_world.h"

TEST(DisplaySetUp, ViewportLetterboxesToTheGamesAspect) {
    struct Case {
        const char* what;
        float r;
        eng::ViewRect expected;
    };
    // The full-size shape is 584 / 1200 = 0.486667. At 0.75 the width is 0.486667 / 0.75 =
    // 0.648889, and half the remainder, 0.175556, becomes x. At 0.4 the height shrinks instead, to
    // 0.4 / 0.486667 = 0.821918.
    const Case cases[] = {
        {"584 x 1200", 584.0f / 1200.0f, {0, 0, 1, 1}},
        {"3 : 4", 0.75f, {0.1755556f, 0, 0.6488889f, 1}},
        {"9 : 16 is taller", 0.5625f, {0.0674074f, 0, 0.8651852f, 1}},
        {"1 : 2.5 is narrower", 0.4f, {0, 0.0890411f, 1, 0.8219178f}},
    };
    for (const Case& c : cases) {
        const eng::ViewRect v = stage::letterboxViewport(c.r);
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.what;
        EXPECT_NEAR(v.width, c.expected.width, 1e-6f) << c.what;
        EXPECT_NEAR(v.height, c.expected.height, 1e-6f) << c.what;
    }
}

TEST(DisplaySetUp, SceneSetsPortraitResolutionViewportFrameRateAndSingleTouch) {
    auto w = gametest::makeWorld("screen_scene");
    w->screen().setResolution(768, 1024, false);
    // Starts slowed down, so the check for 1 below proves that the scene resets the time scale.
    w->time().timeScale = 0.1f;
    ASSERT_TRUE(w->loadSceneNow("SPINE_SCREEN"));
    w->frame(gametest::kFrame);
    const eng::Screen& s = w->screen();
    EXPECT_EQ(s.width, 584);
    // 584 x 1024 / 768 is 778.67, expected with the fraction dropped.
    EXPECT_EQ(s.height, 778);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.orientation, eng::Orientation::Portrait);
    EXPECT_EQ(s.targetFrameRate, 60);
    EXPECT_FALSE(s.multiTouch);
    EXPECT_EQ(w->time().timeScale, 1);
    const eng::ViewRect v = w->mainCamera()->viewport;  // the camera came after the set-up object
    // This matches the exact 3 : 4 shape; 584 / 778 would give about 0.64833, outside the
    // tolerance.
    EXPECT_NEAR(v.width, 0.6488889f, 1e-6f);
    EXPECT_NEAR(v.x, 0.1755556f, 1e-6f);
}

// The boot scene and the lobby letterbox as the stages do: at any window shape every
// button of the hangar stands whole inside the picture, none cut off at the sides.
TEST(DisplaySetUp, TheBootAndLobbyScenesLetterboxWithEveryHangarButtonInsideThePicture) {
    struct Window {
        int width, height;
    };
    // The first two shapes are narrower than the game's, the third is wider and the last fits
    // exactly.
    for (const Window win : {Window{500, 1400}, Window{380, 1000}, Window{900, 700}, Window{584, 1200}}) {
        for (const char* scene : {"LOGO", "LOBBY"}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(win.width) + " x " + std::to_string(win.height));
            auto w = gametest::makeWorld("letterbox_lobby");
            ASSERT_TRUE(w->loadSceneNow("LOGO"));
            // Set after the first load, so the scene under test starts from this window whatever
            // that load did to the resolution.
            w->screen().setResolution(win.width, win.height, false);
            ASSERT_TRUE(w->loadSceneNow(scene));
            gametest::frames(*w, 2);
            const eng::Camera* cam = w->mainCamera();
            ASSERT_NE(cam, nullptr);
            const eng::ViewRect want = stage::letterboxViewport(static_cast<float>(win.width) / static_cast<float>(win.height));
            EXPECT_NEAR(cam->viewport.x, want.x, 1e-6f);
            EXPECT_NEAR(cam->viewport.y, want.y, 1e-6f);
            EXPECT_NEAR(cam->viewport.width, want.width, 1e-6f);
            EXPECT_NEAR(cam->viewport.height, want.height, 1e-6f);
            eng::SceneObject* hangar = w->find("HANGAR");
            // Without a hangar only the viewport is checked.
            if (!hangar) continue;
            const eng::ViewRect px = cam->pixelRect();
            int buttons = 0;
            for (eng::Collider* c : hangar->getComponentsInChildren<eng::Collider>()) {
                if (!c->object().activeInHierarchy() || !c->object().getComponent<UI_SCALE>()) continue;
                ++buttons;
                const eng::Transform& t = c->transform();
                for (const float side : {-0.5f, 0.5f}) {
                    // The edge is taken in the collider's local space, half its width from its
                    // centre, so the object's own scale and rotation count.
                    const eng::Vec3 edge = cam->worldToScreenPoint(t.transformPoint(c->center + eng::Vec3(side * c->size.x, 0, 0)));
                    EXPECT_GE(edge.x, px.x - 0.5f) << c->object().name();
                    EXPECT_LE(edge.x, px.x + px.width + 0.5f) << c->object().name();
                }
            }
            // Keeps the edge checks from passing merely because few or no buttons were found.
            EXPECT_GT(buttons, 5);
        }
    }
}
