/*
 * Steps an arena scene frame by frame to check how contact with the arena halts the rig, shakes
 * the camera for a set time and later gives the speed back. Each test builds an Arena and calls
 * flyToContact first, so the frame counts after it run from the contact. The rig is released by
 * switching off the boss holder, not by the end of the shake.
 */
#include <gtest/gtest.h>

#include "effects/sq_bg_1.h"
#include "tests/game_world.h"

namespace {
// The arena scene flown until the rig's start volume reaches the arena.
struct Arena {
    // Owns the scene that the raw pointers below point into, so they are good only while this
    // world keeps that scene.
    std::unique_ptr<eng::World> w;
    MAIN_CTRL* rig = nullptr;
    SQ_BG_1* arena = nullptr;
    eng::Transform* camera = nullptr;

    explicit Arena(const std::string& name) : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow("FX_ARENA"));
        rig = gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL");
        arena = gametest::componentOn<SQ_BG_1>(*w, "ARENA");
        camera = &w->find("Main Camera")->transform();
    }
    // Frames until the contact; the rig's halt is seen in the frame it happens.
    void flyToContact() {
        // The cap of 120 frames, two seconds, turns a contact that never comes into a failed
        // assertion instead of an endless loop.
        for (int f = 0; f < 120 && !arena->Paten1_ON; ++f) w->frame(gametest::kFrame);
        ASSERT_TRUE(arena->Paten1_ON);
    }
    float rigZ() const { return rig->transform().position().z; }
};
}  // namespace

TEST(ArenaSequence, HaltsTheRigShakesTheCameraAndReleasesTheRigWhenTheBossHolderGoes) {
    Arena a("fx_arena_flow");
    a.flyToContact();
    EXPECT_EQ(a.rig->Speed, 0.0f);
    EXPECT_EQ(a.arena->ORIGINAL_SPEED, 5.0f);
    EXPECT_TRUE(a.arena->object().getComponent<eng::Animator>()->enabled());
    EXPECT_TRUE(a.arena->KING->getComponent<eng::Animator>()->enabled());
    const float haltedAt = a.rigZ();

    gametest::frames(*a.w, 6);  // 0.1 s: still waiting
    EXPECT_FALSE(a.arena->CAMERA_UP);
    EXPECT_EQ(a.camera->localPosition(), eng::Vec3(0, 0, 0));

    gametest::frames(*a.w, 24);  // 0.5 s: shaking, on the whole backing off
    EXPECT_TRUE(a.arena->CAMERA_UP);
    EXPECT_TRUE(a.arena->sequenceRunning("Paten1"));
    EXPECT_LT(a.camera->localPosition().z, -0.5f);

    gametest::frames(*a.w, 30);  // past 0.7 s: settled at rest
    EXPECT_FALSE(a.arena->CAMERA_UP);
    EXPECT_FALSE(a.arena->CAMERA_DOWN);
    EXPECT_FALSE(a.arena->sequenceRunning("Paten1"));
    EXPECT_EQ(a.camera->localPosition(), eng::Vec3(0, 0, 0));

    gametest::frames(*a.w, 60);
    EXPECT_FLOAT_EQ(a.rigZ(), haltedAt);

    a.w->find("KING_HOLDER")->setActive(false);
    gametest::frames(*a.w, 1);
    EXPECT_EQ(a.rig->Speed, 5.0f);
    EXPECT_TRUE(a.arena->CAMERA_SPPED_RETURN_ON);
    gametest::frames(*a.w, 60);
    // Sixty frames at 5 units a second give 5 units; the tolerance of 0.1 leaves room for one
    // frame more, 5/60 or about 0.083.
    EXPECT_NEAR(a.rigZ() - haltedAt, 5.0f, 0.1f);
}

TEST(ArenaSequence, ASecondContactAfterTheReleaseDoesNotHaltTheRigForGood) {
    Arena a("fx_arena_twice");
    a.flyToContact();
    a.w->find("KING_HOLDER")->setActive(false);
    // Two frames after the contact the shake is still in its opening wait, so the release has to
    // work before the sequence is over.
    gametest::frames(*a.w, 2);
    ASSERT_EQ(a.rig->Speed, 5.0f);
    // The arena meets the start volume again further on.
    const float startZ = a.w->find("EP_START")->transform().position().z;
    a.arena->transform().setPosition({0, 0, startZ + 2});
    gametest::frames(*a.w, 60);
    EXPECT_EQ(a.rig->Speed, 5.0f);
}

TEST(ArenaSequence, APausedGameHoldsTheShakingCameraWhereItIs) {
    Arena a("fx_arena_pause");
    a.flyToContact();
    gametest::frames(*a.w, 20);
    ASSERT_TRUE(a.arena->CAMERA_UP);
    a.w->time().timeScale = 0;
    const eng::Vec3 held = a.camera->localPosition();
    // At normal speed 120 frames would be two seconds, well past the end of the shake at 0.7 s.
    gametest::frames(*a.w, 120);
    EXPECT_EQ(a.camera->localPosition(), held);
    EXPECT_TRUE(a.arena->CAMERA_UP);
    a.w->time().timeScale = 1;
    gametest::frames(*a.w, 60);
    EXPECT_EQ(a.camera->localPosition(), eng::Vec3(0, 0, 0));
}
