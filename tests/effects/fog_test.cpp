#include <gtest/gtest.h>

#include "tests/game_world.h"

TEST(SceneFog, EachSceneAppliesItsOwnFogOnStart) {
    struct Case {
        const char* scene;
        eng::FogMode mode;
        eng::Color colour;
        bool loads = true;
    };
    const Case cases[] = {
        {"FX_FOG_LINEAR", eng::FogMode::Linear, {0.3f, 0.4f, 0.5f, 1}},
        {"FX_FOG_OFF", eng::FogMode::Off, {}},  // off whatever the other settings say
        {"FX_FOG_EXP", eng::FogMode::Exponential, {1, 0, 0, 1}},
        {"FX_FOG_EXP2", eng::FogMode::ExponentialSquared, {0, 1, 0, 1}},
        // A mode number that does not exist: the scene is refused and the one before keeps its fog.
        {"FX_FOG_BADMODE", eng::FogMode::ExponentialSquared, {0, 1, 0, 1}, false},
    };
    // One world, scene after scene: each scene's settings replace the last one's.
    auto w = gametest::makeWorld("fx_fog");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_EQ(w->loadSceneNow(c.scene), c.loads);
        gametest::frames(*w, 1);
        const eng::RenderSettings& fog = w->renderSettings();
        EXPECT_EQ(fog.fog, c.mode);
        if (c.mode == eng::FogMode::Off) continue;
        EXPECT_EQ(fog.fogColor, c.colour);
        if (c.mode == eng::FogMode::Linear) {
            EXPECT_EQ(fog.fogStart, 5.0f);
            EXPECT_EQ(fog.fogEnd, 50.0f);
        } else {
            EXPECT_EQ(fog.fogDensity, 0.03f);
        }
    }
}

// Light, sky and shadow ground come with the fog: a scene that names them
// gets them, and the next scene that does not gets the daylight defaults back.
TEST(SceneFog, LightAndSkyFollowEachSceneAndFallBackToDaylight) {
    auto w = gametest::makeWorld("fx_light");
    ASSERT_TRUE(w->loadSceneNow("FX_FOG_LINEAR"));
    gametest::frames(*w, 1);
    const eng::RenderSettings& rs = w->renderSettings();
    EXPECT_EQ(rs.sunDirection, eng::Vec3(0, -1, 0));
    EXPECT_EQ(rs.sunColor, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(rs.ambientSky, (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(rs.ambientGround, (eng::Color{0, 0, 1, 1}));
    EXPECT_TRUE(rs.sky);
    EXPECT_EQ(rs.skyZenith, (eng::Color{0, 0, 0.5f, 1}));
    EXPECT_EQ(rs.skyHorizon, (eng::Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(rs.groundHeight, -2.5f);

    ASSERT_TRUE(w->loadSceneNow("FX_FOG_EXP"));
    gametest::frames(*w, 1);
    const eng::RenderSettings daylight;
    EXPECT_EQ(rs.sunDirection, daylight.sunDirection);
    EXPECT_EQ(rs.sunColor, daylight.sunColor);
    EXPECT_EQ(rs.ambientSky, daylight.ambientSky);
    EXPECT_EQ(rs.ambientGround, daylight.ambientGround);
    EXPECT_FALSE(rs.sky);
    EXPECT_EQ(rs.groundHeight, daylight.groundHeight);
}
