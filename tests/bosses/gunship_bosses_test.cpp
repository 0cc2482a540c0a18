/*
 * Fights three gunship bosses from their entry to the stage clear by destroying their parts
 * directly instead of shooting them. Destroying a part makes the boss's next test move it to
 * another phase, and BossScene::until returns the game time of that change, so differences between
 * such times can be held against the expected waits. The first boss tests its parts every physics
 * step; the other two test about once a second, hence the search limits of 1.1 s. Parts must be
 * destroyed in phase order, since later ones only count once their phase has begun.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/boss_01.h"
#include "bosses/boss_02.h"
#include "tests/bosses/boss_scene.h"

using bosstest::BossScene;

namespace {
// Times are read at frame ends only, so a measured wait may be off by one frame.
constexpr double kFrame = 1.0 / 60;
constexpr double kStep = 0.02;  // a physics step; parts destroyed between frames are seen one step later at most

// Copies carry their template's name with "(Clone)" added, so the count tells whether something
// was spawned, and whether more than once.
int clonesNamed(eng::World& w, const std::string& name) {
    int n = 0;
    w.forEachObject([&](eng::SceneObject& o) { n += o.name() == name; });
    return n;
}
}  // namespace

TEST(GunshipBosses, Boss01EntersSwaysFiresAndItsSwayCycleReturnsTheBody) {
    BossScene s("boss01_sway", "BOSS_T_GUNSHIPS");
    auto& b = s.boss<BOSS01>("BOSS01");
    auto body = [&] { return s.obj("BOSS01/OBJ_1")->transform().position(); };
    s.frames(1);
    ASSERT_TRUE(b.MC);
    EXPECT_FLOAT_EQ(b.MC->Speed, 0);
    EXPECT_FLOAT_EQ(b.ORIGINAL_SPEED, 2.5f);
    EXPECT_EQ(b.ES, EP_STATE1::DOWN);
    EXPECT_TRUE(b.READY_ON);

    double swaying = s.until([&] { return b.ES == EP_STATE1::LEFT; }, 4);
    // The boss starts in the first frame, so its 3.5 s entry should end at about 3.517 s.
    EXPECT_NEAR(swaying, 3.5 + kFrame, kFrame + 1e-6);
    EXPECT_FALSE(b.READY_ON);
    // 3 units per second for 3.5 s take the body from z 100 to 89.5. The tolerance is two physics
    // steps of travel, 0.12 units.
    EXPECT_NEAR(body().z, 100 - 3 * 3.5, 3 * 2 * kStep) << "backs off at 3 units per second";

    // The turret faces the player every step.
    const eng::Transform& turret = s.obj("BOSS01/OBJ_1/OBJ_2")->transform();
    const eng::Vec3 toPlayer = glm::normalize(s.obj("PLAYER_PLANE")->transform().position() - turret.position());
    // A dot product of 0.999 allows the turret about 2.6 degrees off the line to the player.
    EXPECT_GT(glm::dot(turret.forward(), toPlayer), 0.999f);

    const eng::Vec3 cycleStart = body();
    struct Phase {
        double at;  // seconds after the sway began
        EP_STATE1 es;
        bool wp3, wp4;
    };
    const Phase table[] = {{1.0, EP_STATE1::LEFT, false, false}, {3.0, EP_STATE1::RIGHT, true, false},
                           {5.5, EP_STATE1::RIGHT, false, true}, {6.5, EP_STATE1::LEFT, false, false}};
    for (const Phase& p : table) {
        // Flies only what is left up to the row's time, counted from the start of the sway, so
        // rounding does not add up from row to row. For the second row that is 3.0 - 1.0 = 2 s.
        s.seconds(p.at - (s.now() - swaying));
        EXPECT_EQ(b.ES, p.es) << p.at;
        EXPECT_EQ(s.active("BOSS01/OBJ_1/WP_3"), p.wp3) << p.at;
        EXPECT_EQ(s.active("BOSS01/OBJ_1/WP_4"), p.wp4) << p.at;
    }
    s.seconds(8 - (s.now() - swaying));
    EXPECT_NEAR(glm::length(body() - cycleStart), 0, 3 * 2 * kStep) << "the sway cycle ends where it began";
    // The remainder folds the angle into -180 to 180, so a roll of 359.5 degrees counts as -0.5
    // and passes.
    EXPECT_LT(std::abs(std::remainder(s.obj("BOSS01/OBJ_1")->transform().eulerAngles().z, 360.0f)), 1.0f);
    s.seconds(0.5);
    EXPECT_EQ(b.ES, EP_STATE1::LEFT);
    EXPECT_TRUE(s.active("BOSS01/OBJ_1/WP_3")) << "the second fire cycle";
    EXPECT_FALSE(s.active("BOSS01/OBJ_1/WP_1")) << "the declared fire cycle is never started";
}

TEST(GunshipBosses, Boss01RevealsItsHiddenPartWithTwoPartsDownAndItsFinaleRunsOnce) {
    BossScene s("boss01_finale", "BOSS_T_GUNSHIPS");
    auto& b = s.boss<BOSS01>("BOSS01");
    // Past the 3.5 s entry, so the sway is under way when the parts fall.
    s.seconds(4);
    s.destroy("BOSS01/OBJ_1/OBJ_3");
    s.destroy("BOSS01/OBJ_1/OBJ_4");
    // Two frames are 0.033 s, longer than one physics step of 0.02 s, so the boss has tested its
    // parts at least once.
    s.frames(2);
    EXPECT_TRUE(s.active("BOSS01/OBJ_1/HIDDEN_OBJ_1")) << "whatever OBJ_5 and OBJ_6 do";
    EXPECT_NE(b.ES, EP_STATE1::DEAD);

    s.destroy("BOSS01/OBJ_1/OBJ_5");
    s.destroy("BOSS01/OBJ_1/OBJ_6");
    double dead = s.until([&] { return b.ES == EP_STATE1::DEAD; }, 0.1);
    ASSERT_GT(dead, 0);
    // The parts stay gone, so the fallen test holds at every later step too. This latch is what
    // keeps it from starting the finale over and over.
    EXPECT_TRUE(b.ON) << "the latch is set in the finale's first step";
    EXPECT_FALSE(b.sequenceRunning("Paten1"));
    EXPECT_FALSE(b.sequenceRunning("SHOOT_Paten_2"));
    const float y0 = s.obj("BOSS01/OBJ_1")->transform().position().y;

    // The fallen test runs every step, yet the finale is not restarted: its waits elapse.
    double coin = s.until([&] { return s.active("BOSS01/OBJ_1/COIN_01"); }, 1);
    EXPECT_NEAR(coin - dead, 0.5, kFrame + 1e-6);
    EXPECT_EQ(clonesNamed(*s.w, "BOSS_T_WRECK(Clone)"), 1);
    EXPECT_LT(s.obj("BOSS01/OBJ_1")->transform().position().y, y0) << "sinks meanwhile";

    double blast = s.until([&] { return clonesNamed(*s.w, "BOSS_T_BOM(Clone)") > 0; }, 4);
    EXPECT_NEAR(blast - coin, 3, kFrame + 1e-6);
    // Looks at the template, not the spawned copy: a scale left on the template would carry over
    // to later copies.
    EXPECT_EQ(s.w->findTemplate("BOSS_T_BOM")->transform().localScale(), eng::Vec3(1, 1, 1));
    double cleared = s.until([&] { return s.active("CLEAR_01"); }, 1);
    // 0.5 s to the coin, 3 s to the blast and 0.2 s more make 3.7 s. Chained waits may each end a
    // frame late, so two frames are allowed.
    EXPECT_NEAR(cleared - dead, 3.7, 2 * kFrame + 1e-6);
    s.frames(1);
    EXPECT_EQ(s.obj("BOSS01"), nullptr) << "destroys itself";
    // Still a single wreck at the very end, so the finale did not run a second time.
    EXPECT_EQ(clonesNamed(*s.w, "BOSS_T_WRECK(Clone)"), 1);
    EXPECT_FLOAT_EQ(s.w->find("MAIN_CTRL")->getComponent<MAIN_CTRL>()->Speed, 0) << "the rig stays held";
}

TEST(GunshipBosses, Boss02FightsItsFourPhasesOverTwoBodiesAndTwoFlightLoops) {
    BossScene s("boss02_phases", "BOSS_T_GUNSHIPS");
    auto& b = s.boss<BOSS_02>("BOSS_02");
    auto root = [&] { return s.obj("BOSS_02")->transform().position(); };
    auto colliderOn = [&](const char* path) { return s.obj(path)->getComponent<eng::Collider>()->enabled(); };

    // Phase 1: the first loop is flown marker by marker.
    EXPECT_GT(s.until([&] { return b.target02_ON; }, 1), 0);
    EXPECT_FALSE(b.target01_ON);
    EXPECT_GT(s.until([&] { return b.target03_ON; }, 1), 0);
    // BODY_1 cannot be hit before phase 2, so the player has to bring down WP_1 to WP_4 first.
    EXPECT_FALSE(colliderOn("BOSS_02/BODY/BODY_1"));

    for (const char* p : {"BOSS_02/WP_1", "BOSS_02/WP_2", "BOSS_02/WP_3", "BOSS_02/WP_4"}) s.destroy(p);
    double p2 = s.until([&] { return b.sequenceRunning("Paten2"); }, 1.1);
    ASSERT_GT(p2, 0);
    EXPECT_TRUE(colliderOn("BOSS_02/BODY/BODY_1"));
    for (const char* m : {"BOSS_02/WP_5_MISSLE", "BOSS_02/WP_6_MISSLE", "BOSS_02/WP_7_MISSLE", "BOSS_02/WP_8_MISSLE"})
        EXPECT_TRUE(s.active(m)) << m;
    EXPECT_FALSE(colliderOn("BOSS_02/WP_5")) << "phase-3 parts cannot be hit yet";

    // Phase 2: with BODY_1 down the boss stands still until the second loop begins.
    s.seconds(0.5);
    // Falls half a second after phase 2 began, midway between two of the boss's tests.
    s.destroy("BOSS_02/BODY/BODY_1");
    s.frames(2);
    // Taken after two frames, so the boss has already noticed the loss and stopped; a reading
    // right after the destroy could still include a last step of movement.
    const eng::Vec3 stood = root();
    double p3 = s.until([&] { return b.sequenceRunning("Paten3"); }, 1.1);
    ASSERT_GT(p3, 0);
    // The tests keep a one-second beat of their own. The body fell 0.5 s into the period, yet the
    // phase turns 1 s after the previous one.
    EXPECT_NEAR(p3 - p2, 1, kFrame + 1e-6);
    EXPECT_LT(glm::length(root() - stood), 1e-4f) << "no first-loop marker is chased once BODY_1 has fallen";
    EXPECT_TRUE(b.SMALL_DEAD_ON);
    // Phase 3 sets the first flag of the second loop itself; without it the boss would have no
    // marker to fly to.
    EXPECT_TRUE(b.target11_ON);
    for (const char* p : {"BOSS_02/WP_5", "BOSS_02/WP_6", "BOSS_02/WP_7", "BOSS_02/WP_8"}) EXPECT_TRUE(colliderOn(p)) << p;
    EXPECT_GT(s.until([&] { return b.target22_ON; }, 2), 0) << "flies the second loop";
    EXPECT_GT(s.until([&] { return b.target33_ON; }, 2), 0);

    // Phase 3, phase 4, finale.
    for (const char* p : {"BOSS_02/WP_5", "BOSS_02/WP_6", "BOSS_02/WP_7", "BOSS_02/WP_8"}) s.destroy(p);
    const double fell = s.now();
    double p4 = s.until([&] { return s.active("BOSS_02/BODY/BODY_2"); }, 1.1);
    ASSERT_GT(p4, 0);
    EXPECT_LE(p4 - fell, 1 + kFrame + 1e-6) << "a phase changes at most one period after its last part fell";
    s.destroy("BOSS_02/BODY/BODY_2");
    double dead = s.until([&] { return b.sequenceRunning("DEAD"); }, 1.1);
    ASSERT_GT(dead, 0);
    EXPECT_TRUE(s.active("BOSS_02/BOSS_BOM"));
    double cleared = s.until([&] { return s.active("CLEAR_02"); }, 3);
    EXPECT_NEAR(cleared - dead, 2, kFrame + 1e-6);
    s.frames(2);
    EXPECT_TRUE(s.obj("BOSS_02")) << "the boss stays where it is";
    EXPECT_FLOAT_EQ(b.MC->Speed, 0) << "the rig stays held";
}

TEST(GunshipBosses, Boss02MarkerTouchedOutOfTurnPassesItsFlagSoTwoMovesAddUp) {
    BossScene s("boss02_markers", "BOSS_T_GUNSHIPS");
    auto& b = s.boss<BOSS_02>("BOSS_02");
    s.frames(1);
    b.onTriggerEnter(*s.obj("M03"));  // chasing M01
    EXPECT_TRUE(b.target01_ON);
    // A marker passes the turn on from its own number, not from the one being chased: M03 switches
    // on the fourth flag and leaves the first one on.
    EXPECT_TRUE(b.target04_ON);
    EXPECT_FALSE(b.target03_ON);
    b.onTriggerEnter(*s.obj("M33"));  // a second-loop marker, while the first loop is flown
    // The third marker is the last of the second loop, so its turn wraps round to the first.
    EXPECT_TRUE(b.target11_ON);

    // Two flags on: both pulls add up (toward M01 at +x and toward M04 at -x, +z), 10 units per second each.
    s.obj("BOSS_02")->transform().setPosition({0, 0, 0});
    const eng::Vec3 from = s.obj("BOSS_02")->transform().position();
    s.frames(3);  // 0.05 s: a few steps before either marker is reached
    const eng::Vec3 moved = s.obj("BOSS_02")->transform().position() - from;
    // The unit pulls are (1, 0, 0) and (-0.707, 0, 0.707). Their sum, (0.293, 0, 0.707), points
    // mostly along +z. target11_ON is set as well but adds nothing, since the second loop is not
    // flown yet.
    const eng::Vec3 expectedDir = glm::normalize(eng::Vec3(4, 0, 0)) + glm::normalize(eng::Vec3(-4, 0, 4));
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(expectedDir)), 0.999f);
}

TEST(GunshipBosses, Boss031OpensOnItsFirstBodyAtOnceAndStandsWithoutAFirstLoopFlag) {
    BossScene s("boss031_phases", "BOSS_T_GUNSHIP_031");
    auto& b = s.boss<BOSS_031>("BOSS_031");
    auto root = [&] { return s.obj("BOSS_031")->transform().position(); };
    s.frames(1);
    // Unlike BOSS_02, no part has to fall first.
    EXPECT_TRUE(b.sequenceRunning("Paten2")) << "phase 2 begins at the first test";
    EXPECT_TRUE(s.obj("BOSS_031/BODY_1")->getComponent<eng::Collider>()->enabled());
    EXPECT_TRUE(s.active("BOSS_031/WP_7_MISSLE"));
    EXPECT_TRUE(s.active("BOSS_031/WP_8_MISSLE"));
    s.seconds(2);
    // The flags alone start the movement, so an exact match with the origin is right here.
    EXPECT_EQ(root(), eng::Vec3(0, 0, 0)) << "no marker flag set in the scene";

    s.destroy("BOSS_031/BODY_1");
    EXPECT_GT(s.until([&] { return b.target11_ON; }, 1.1), 0);
    EXPECT_TRUE(s.obj("BOSS_031/WP_7")->getComponent<eng::Collider>()->enabled());
    s.frames(3);
    EXPECT_NE(root(), eng::Vec3(0, 0, 0)) << "the second loop moves it";
    s.destroy("BOSS_031/WP_7");
    s.destroy("BOSS_031/WP_8");
    EXPECT_GT(s.until([&] { return s.active("BOSS_031/BODY_2"); }, 1.1), 0);
    s.destroy("BOSS_031/BODY_2");
    double dead = s.until([&] { return s.active("BOSS_031/BOSS_BOM"); }, 1.1);
    ASSERT_GT(dead, 0);
    double cleared = s.until([&] { return s.active("CLEAR_031"); }, 3);
    EXPECT_NEAR(cleared - dead, 2, kFrame + 1e-6);
    // One second past the clear, so a fire cycle still looping after the finale would show up.
    s.seconds(1);
    EXPECT_FALSE(b.sequenceRunning("SHOOT_Paten_1"));
}
