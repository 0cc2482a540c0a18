/*
 * Flies boss weapons, a path follower and an ally in the shared scene BOSS_T_WEAPONS and checks
 * their timing and state. Every test loads the scene anew, so what one test destroys is back in
 * the next. Each flies some frames, reads public fields or the scene tree and flies on; the frame
 * counts add up, so a wait changed early in a test shifts the later readings. Hits on the ally are
 * made by calling onTriggerEnter directly, with no flight in between.
 */
#include <gtest/gtest.h>

#include "bosses/boss_weapons.h"
#include "enemies/ep_missle.h"
#include "tests/bosses/boss_scene.h"

using bosstest::BossScene;

// The hold has to read the rig's speed before it sets it to 0, or ORIGINAL_SPEED would keep 0 and
// the speed to go back to would be lost.
TEST(BossWeapons, RigHoldKeepsTheSpeedItFoundAndStopsTheRig) {
    BossScene s("boss_stop", "BOSS_T_WEAPONS");
    s.frames(1);
    auto& hold = s.boss<BOSS_STOP>("HOLD");
    ASSERT_TRUE(hold.MC);
    EXPECT_FLOAT_EQ(hold.ORIGINAL_SPEED, 2.5f);
    EXPECT_FLOAT_EQ(hold.MC->Speed, 0);
    s.seconds(2);
    EXPECT_FLOAT_EQ(hold.MC->Speed, 0) << "it never lets the rig go itself";
}

TEST(BossWeapons, PooledLauncherFiresOncePerFrameInItsFiringPhaseAndReusesTheOldestCopy) {
    BossScene s("boss_missle_pool", "BOSS_T_WEAPONS");
    auto& l = s.boss<BOSS_MISSLE_0>("LAUNCHER");
    s.frames(1);
    ASSERT_EQ(l.pool().size(), 10u);
    auto* tmpl = s.w->findTemplate("BOSS_T_SHOT")->getComponentInChildren<EP_MISSLE>(true);
    EXPECT_FLOAT_EQ(tmpl->DAMAGE, 7) << "no difficulty scaling";
    // At speed 0 a copy does not fly off by itself, so its position can be compared exactly
    // further down.
    EXPECT_FLOAT_EQ(tmpl->SPEED, 0);
    auto activeCopies = [&] {
        int n = 0;
        // A slot tests false once its copy is destroyed, so it is tested before the copy is asked
        // anything.
        for (auto& c : l.pool()) n += c && c->activeSelf();
        return n;
    };
    // 27 frames after the first one, so the launcher has been quiet for 28 frames, about 0.467 s.
    s.seconds(0.45);
    EXPECT_EQ(activeCopies(), 0) << "quiet phase";

    double firing = s.until([&] { return l.SHOT_ON; }, 0.2);
    ASSERT_GT(firing, 0);
    EXPECT_EQ(activeCopies(), 0) << "the phase turned after this frame's shot test";
    s.frames(9);
    EXPECT_EQ(activeCopies(), 9) << "one copy per frame, however small the interval";
    s.frames(1);
    EXPECT_EQ(activeCopies(), 10);

    // The eleventh shot takes the first copy back wherever it is.
    l.pool()[0]->transform().setPosition({9, 9, 9});
    // The pool holds 10 and all are out, so this shot wraps round to slot 0. The test put that
    // copy at z 9; z 500 shows the launcher placed it again.
    s.frames(1);
    EXPECT_FLOAT_EQ(l.pool()[0]->transform().position().z, 500);

    // A copy that destroyed itself is replaced by a fresh one when its turn comes.
    eng::SceneObject* gone = l.pool()[3].get();
    // Slot 0 was just used, so the next three frames serve slots 1, 2 and 3, and the third one
    // meets the destroyed copy.
    s.w->destroy(*gone);
    s.frames(3);
    ASSERT_TRUE(l.pool()[3]);
    EXPECT_TRUE(l.pool()[3]->activeSelf());
    EXPECT_EQ(l.pool()[3]->name(), "BOSS_T_SHOT(Clone)");
    EXPECT_FLOAT_EQ(l.pool()[3]->getComponentInChildren<EP_MISSLE>(true)->DAMAGE, 7);
}

TEST(BossWeapons, PopUpTurretRisesWithItsWeaponAndRetracts) {
    BossScene s("boss_010_wp", "BOSS_T_WEAPONS");
    auto gunY = [&] { return s.obj("TURRET/GUN")->transform().position().y; };
    s.seconds(0.9);
    EXPECT_FALSE(s.active("TURRET/GUN_MISSLE"));
    // One frame at 4 units per second is 4/60, about 0.067 units, which is how far the gun may be
    // off its marker at any reading.
    EXPECT_NEAR(gunY(), 0, 4.0 / 60 + 1e-4) << "hovers on its retracted marker";
    double up = s.until([&] { return s.active("TURRET/GUN_MISSLE"); }, 0.3);
    EXPECT_NEAR(up, 1 + 1.0 / 60, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(s.active("TURRET/GUN_BOX"));
    s.seconds(1);
    EXPECT_NEAR(gunY(), 2, 4.0 / 60 + 1e-4) << "at 4 units per second it reaches the raised marker in 0.5 s";
    double down = s.until([&] { return !s.active("TURRET/GUN_MISSLE"); }, 1.2);
    // The raised phase lasts 2 s. One second of it has been flown already, so the limit of 1.2 s
    // leaves some slack.
    EXPECT_NEAR(down - up, 2, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(s.active("TURRET/GUN_BOX"));
    s.seconds(0.9);
    EXPECT_NEAR(gunY(), 0, 4.0 / 60 + 1e-4);
}

// The y scale tells the state: 0.1 is shut, 6 is open. It is read after 1, 16 and 136 frames.
TEST(BossWeapons, EyeBlinksShutForItsFirstTimeThenOpens) {
    BossScene s("boss_038_eye", "BOSS_T_WEAPONS");
    auto scaleY = [&] { return s.obj("EYE")->transform().localScale().y; };
    s.frames(1);
    EXPECT_FLOAT_EQ(scaleY(), 0.1f);
    s.seconds(0.25);
    EXPECT_FLOAT_EQ(scaleY(), 6);
    s.seconds(2);
    EXPECT_FLOAT_EQ(scaleY(), 0.1f) << "closed again after 2 s open";
}

TEST(BossWeapons, PathFollowerFliesItsSevenMarkersAndUsesUpTheLast) {
    BossScene s("ca_003", "BOSS_T_WEAPONS");
    auto& f = s.boss<CA_003>("ESCORT");
    s.frames(1);
    EXPECT_TRUE(f.target01_ON);
    double end = s.until([&] { return !s.obj("M7"); }, 5);
    ASSERT_GT(end, 0) << "the last marker is destroyed on arrival";
    EXPECT_FALSE(f.target07_ON);
    // With every flag off there is no marker left to chase, which is why the follower stands still
    // below.
    for (bool on : {f.target01_ON, f.target02_ON, f.target03_ON, f.target04_ON, f.target05_ON, f.target06_ON})
        EXPECT_FALSE(on);
    const eng::Vec3 there = s.obj("ESCORT")->transform().position();
    EXPECT_NEAR(glm::length(there - eng::Vec3(4, 2, -196)), 0, 0.3);
    s.seconds(1);
    EXPECT_EQ(s.obj("ESCORT")->transform().position(), there) << "stands still once the path is used up";
    // The body turned toward its travel: the last leg runs along +x.
    EXPECT_GT(s.obj("ESCORT/BODY")->transform().forward().x, 0.9f);

    // STRAY has been in the scene for the whole flight, so an exact match with its starting point
    // covers all that time.
    const eng::Vec3 stray = s.obj("STRAY")->transform().position();
    EXPECT_EQ(stray, eng::Vec3(0, 0, -300)) << "an empty last slot: the follower never moves";
}

TEST(BossWeapons, AllyLosesFiftyFivePerHitRefreshesItsBarLateAndDiesAtZero) {
    BossScene s("ca_energy", "BOSS_T_WEAPONS");
    auto& ally = s.boss<CA_ENERGY>("ALLY");
    s.frames(4);
    EXPECT_TRUE(s.active("CANV"));
    auto* text = s.obj("CANV/TEXT")->getComponent<eng::UiText>();
    auto* fill = s.obj("CANV/FILL")->getComponent<eng::UiImage>();
    EXPECT_EQ(text->text, "100%");

    ally.onTriggerEnter(*s.obj("COIN_THING"));
    EXPECT_FLOAT_EQ(ally.PP_ENEGY, 100) << "only enemy fire and enemy planes hurt it";

    ally.onTriggerEnter(*s.obj("SHOT"));
    EXPECT_FLOAT_EQ(ally.PP_ENEGY, 45);
    auto* hull = s.obj("ALLY/VISUAL/HULL")->getComponent<eng::Renderer>();
    // Read with no frame flown since the hit: the flash colour is set inside the trigger call
    // itself.
    EXPECT_FLOAT_EQ(hull->material().color.g, 0.34509805f);
    // 4 frames are 0.067 s, just past the 0.05 s that the bar waits before it refreshes.
    s.frames(4);
    EXPECT_EQ(text->text, "45%");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.45f);
    EXPECT_FLOAT_EQ(hull->material().color.g, 1) << "the flash is over";

    // A second hit within 0.05 s starts the refresh's wait again.
    ally.PP_ENEGY = 300;
    // Two hits take 300 to 190. Two frames after the second hit, 0.067 s have passed since the
    // first but only 0.033 s since the second, so the old 45% must still show.
    ally.onTriggerEnter(*s.obj("PLANE"));
    s.frames(2);
    ally.onTriggerEnter(*s.obj("SHOT"));
    s.frames(2);
    EXPECT_EQ(text->text, "45%");
    s.frames(2);
    EXPECT_EQ(text->text, "190%");

    // 190 less three times 55 leaves 25, so the next hit is the deadly one.
    for (int hit = 0; hit < 3; ++hit) ally.onTriggerEnter(*s.obj("SHOT"));
    EXPECT_FLOAT_EQ(ally.PP_ENEGY, 25);
    s.frames(1);
    EXPECT_TRUE(s.obj("ALLY"));
    // obj() looks up a bare name among the roots only, so BOB is not found while it is still a
    // child of the ally.
    EXPECT_FALSE(s.obj("BOB")) << "the explosion waits under the ally";
    ally.onTriggerEnter(*s.obj("SHOT"));
    ally.onTriggerEnter(*s.obj("SHOT"));  // a second contact in the step it died
    // 25 less 55 is -30. Had the second contact counted too, it would be -85.
    EXPECT_FLOAT_EQ(ally.PP_ENEGY, -30);
    s.frames(1);
    EXPECT_EQ(s.obj("ALLY"), nullptr);
    EXPECT_EQ(s.obj("MONSTER"), nullptr);
    ASSERT_TRUE(s.obj("BOB"));
    EXPECT_TRUE(s.obj("BOB")->activeSelf());
}

TEST(BossWeapons, AllyClearsTheMissedEnemyCountersOnceAtItsTimeLimit) {
    BossScene s("ca_energy_counters", "BOSS_T_WEAPONS");
    auto* end = s.obj("EP_END")->getComponent<EP_END>();
    auto* end1 = s.obj("EP_END_1")->getComponent<EP_END>();
    // The readings at 0.9 s and 1.1 s bracket the time limit.
    s.seconds(0.9);
    EXPECT_EQ(end->MISS_EP_counter, 4);
    s.seconds(0.2);
    EXPECT_EQ(end->MISS_EP_counter, 0);
    EXPECT_EQ(end1->MISS_EP_counter, 0);
    EXPECT_TRUE(s.boss<CA_ENERGY>("ALLY").CL_TIME_ON);
    // A reset that ran again would wipe this 3 within the next second; CL_TIME_ON marks it as
    // done.
    end->MISS_EP_counter = 3;
    s.seconds(1);
    EXPECT_EQ(end->MISS_EP_counter, 3) << "enemies let through after the reset count";
}
