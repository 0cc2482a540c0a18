/*
 * Loads a stage scene and checks the rig's forward flight, its damage flash and its camera shake.
 * The helper runs no frame after loading, so a test can set values before the first frame and has
 * to run that frame itself.
 */
#include <gtest/gtest.h>

#include "stage/main_ctrl.h"
#include "tests/game_world.h"

namespace {
struct Rig {
    std::unique_ptr<eng::World> w;
    MAIN_CTRL* rig = nullptr;
    explicit Rig(const std::string& name) : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow("A_STAGE_7"));
        rig = gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL");
    }
};
}  // namespace

TEST(Rig, FliesForwardAndLeavesItsEndObjectInTheWorld) {
    Rig r("rig_fly");
    r.rig->Speed = 3;
    gametest::frames(*r.w, 60);
    EXPECT_NEAR(r.rig->transform().position().z, 3.0f, 1e-3f);
    eng::SceneObject* end = r.w->find("END_1");
    ASSERT_TRUE(end);
    // Still tied to the rig, it would have been carried 3 units along instead of standing at 30.
    EXPECT_EQ(end->parent(), nullptr);
    EXPECT_NEAR(end->transform().position().z, 30.0f, 1e-5f);
    EXPECT_EQ(r.rig->PLAYER.get(), &r.w->find("PLAYER_PLANE")->transform());
}

TEST(Rig, DamageFlashShowsTheImageForSeventyMilliseconds) {
    Rig r("rig_damage");
    gametest::frames(*r.w, 1);
    r.rig->startSequence("DAMAGE_PATTEN");
    EXPECT_TRUE(r.rig->DAMAGE_IMG->activeSelf());
    gametest::frames(*r.w, 4);  // 0.067 s
    EXPECT_TRUE(r.rig->DAMAGE_IMG->activeSelf());
    gametest::frames(*r.w, 1);
    EXPECT_FALSE(r.rig->DAMAGE_IMG->activeSelf());
}

TEST(Rig, CameraShakeDipsTheMountTwiceAndSettlesIt) {
    Rig r("rig_shake");
    gametest::frames(*r.w, 1);
    eng::Transform& mount = r.rig->CM->transform();
    // Starting off centre in x and y makes the return to zero visible.
    mount.setLocalPosition({0.5f, 1, 0});
    std::vector<float> heights;
    r.rig->startSequence("EP_DEAD_PATTEN");
    for (int i = 0; i < 8; ++i) {
        // Read before each frame, so the first value is the dip made at once by startSequence: 1 -
        // 0.2 = 0.8.
        heights.push_back(mount.localPosition().y);
        r.w->frame(0.02f);
    }
    EXPECT_FLOAT_EQ(heights.front(), 0.8f);
    EXPECT_FLOAT_EQ(heights[1], 0.0f);
    EXPECT_FLOAT_EQ(heights[2], -0.2f);
    EXPECT_EQ(mount.localPosition(), eng::Vec3(0, 0, 0));
}
