/*
 * Checks bosses that advance through their phases as groups of parts fall, and that end by showing
 * a clear object or, for the gate boss, by releasing the rig. Parts are destroyed directly, then
 * the test flies long enough for the boss's own periodic test to notice and reads the running
 * sequence, the shown parts and the animator triggers. Bosses start in the first frame, so most
 * tests fly one frame before anything else; later waits are counted from there, and a frame more
 * or less can miss a check made 0.1 s before a clear.
 */
#include <gtest/gtest.h>

#include <map>

#include "bosses/boss_004.h"
#include "bosses/boss_010.h"
#include "bosses/boss_022.h"
#include "bosses/boss_028.h"
#include "bosses/boss_30.h"
#include "bosses/boss_99.h"
#include "bosses/boss_crystal.h"
#include "tests/bosses/boss_scene.h"

using bosstest::BossScene;

namespace {
constexpr double kStart = 1.0 / 60;  // the bosses start in the first frame
constexpr double kFrame = 1.0 / 60;
}  // namespace

// Every part slot of these bosses is empty, so each runs through its phases at
// its first test and clears the stage after its own finale waits.
TEST(PartPhaseBosses, WithEveryPartSlotEmptyEachFinaleActivatesItsClearObjectOnTime) {
    struct Case {
        const char* key;
        double clearAfter;  // seconds from the start
        const char* coin;   // its coin reward or final effect, shown within 0.3 s of the start
        bool coinDetached;
    };
    // Clear times are counted from the first frame. Every coin must be out before the earliest
    // clear at 1.0 s, so that one early reading serves all rows.
    const Case cases[] = {
        {"004", 2.3, "BOSS_COIN", false}, {"010", 2.2, "BOSS_COIN", true},  {"019", 2.0, "BOSS_COIN", true},
        {"023", 1.5, "FINAL", false},     {"026", 1.0, "BOSS_COIN", false}, {"032", 2.0, "BOSS_COIN", false},
        {"033", 1.0, "BOSS_COIN", false}, {"039", 2.0, "BOSS_COIN", true},  {"11", 1.0, "BOSS_COIN", false},
        {"30", 1.0, "BOSS_COIN", false},  {"43", 2.0, "BOSS_COIN", false},  {"49", 2.0, "BOSS_COIN", false},
        {"99", 4.0, "BOSS_COIN", false},
    };
    BossScene s("boss_finales", "BOSS_T_FINALES");
    // One frame to start and 20 more make a third of a second: past the 0.3 s by which the coins
    // are shown, before any clear.
    s.frames(1 + 20);
    for (const Case& c : cases) {
        if (c.coin) {
            // Searched through the whole world by name, because a detached coin is a root while
            // the others still hang under their boss.
            eng::SceneObject* coin = s.w->find(std::string(c.coin) + "_" + c.key);
            ASSERT_TRUE(coin) << c.key;
            EXPECT_TRUE(coin->activeSelf()) << c.key;
            // A detached coin has no parent left, so it no longer depends on its boss.
            EXPECT_EQ(coin->parent() == nullptr, c.coinDetached) << c.key;
        }
        EXPECT_FALSE(s.active(std::string("CLEAR_") + c.key)) << c.key;
    }

    std::map<std::string, double> clearedAt;
    // Every boss shares this one flight. Its 5 s reach past the longest finale, 4.0 s, and only
    // the first sighting of each clear object is kept.
    for (int i = 0; i < 5 * 60; ++i) {
        s.frames(1);
        for (const Case& c : cases)
            if (!clearedAt.count(c.key) && s.active(std::string("CLEAR_") + c.key)) clearedAt[c.key] = s.now();
    }
    for (const Case& c : cases) {
        ASSERT_TRUE(clearedAt.count(c.key)) << c.key;
        EXPECT_NEAR(clearedAt[c.key] - kStart, c.clearAfter, kFrame + 1e-6) << c.key;
        // Together with the check above this allows a clear to be up to a frame late but never
        // early: for "004", from 2.3 s to about 2.317 s.
        EXPECT_GE(clearedAt[c.key] - kStart, c.clearAfter - 1e-6) << c.key;
    }
}

TEST(PartPhaseBosses, OpeningsKeepTheRigAndItsSpeedWithoutHoldingIt) {
    BossScene s("boss_openings", "BOSS_T_FINALES");
    s.frames(2);
    auto& b004 = s.boss<BOSS_004>("BOSS_004");
    auto& b010 = s.boss<BOSS_010>("BOSS_010");
    for (auto [rig, speed] : {std::pair{b004.MC, b004.ORIGINAL_SPEED}, std::pair{b010.MC, b010.ORIGINAL_SPEED}}) {
        ASSERT_TRUE(rig);
        EXPECT_FLOAT_EQ(speed, 2.5f);
        // The speed is noted but the rig flies on, unlike with BOSS_STOP, which sets it to 0.
        EXPECT_FLOAT_EQ(rig->Speed, 2.5f);
    }
}

TEST(PartPhaseBosses, Boss004SetsItsPhaseTriggersOnItsOwnAnimator) {
    BossScene s("boss_004_animator", "BOSS_T_FINALES");
    s.frames(1);
    auto* ani = s.obj("BOSS_004")->getComponent<eng::Animator>();
    // Triggers stay set until consumed, so all three set during the first frame can still be read
    // after it.
    for (const char* trig : {"boss_004_START", "boss_004_MIDLLE", "boss_004_ROTATE"})
        EXPECT_TRUE(ani->consumeTrigger(trig)) << trig;
    s.seconds(2);
    for (const char* trig : {"boss_004_idle", "boss_004_att1"}) EXPECT_TRUE(ani->consumeTrigger(trig)) << trig;
}

TEST(PartPhaseBosses, Boss032EscortsJoinOnlyWhenBothAreSet) {
    BossScene s("boss_032_escorts", "BOSS_T_FINALES");
    s.frames(1);
    EXPECT_TRUE(s.active("BOSS_032/ENEMY_PLANE_020_all_2_032"));
    EXPECT_TRUE(s.active("BOSS_032/ENEMY_PLANE_020_all_3_032"));
    // The second copy of the boss lacks one escort, and then the escort it does have stays hidden
    // too.
    EXPECT_FALSE(s.active("BOSS_032_ONE/ENEMY_PLANE_020_all_2_032_ONE"));
    EXPECT_FALSE(s.boss<eng::Component>("BOSS_032_ONE").sequenceRunning("Paten0"));
    // Just past the 2.0 s of this boss's finale: a missing escort must not hold up the clear.
    s.seconds(2.1);
    EXPECT_TRUE(s.active("CLEAR_032_ONE"));
}

TEST(PartPhaseBosses, Boss010FallsWithItsBodyAndTwoPartsWhileWP7AndWP8Survive) {
    BossScene s("boss_010_survivors", "BOSS_T_010");
    auto& b = s.boss<BOSS_010>("BOSS_010");
    s.frames(1);
    // WP1 to WP6 cover the phases before the last, so one second is enough to reach Paten3.
    for (int i = 1; i <= 6; ++i) s.destroy("BOSS_010/WP" + std::to_string(i));
    s.seconds(1);
    for (const char* part : {"BODY", "WP7", "WP8", "WP9", "WP10"})
        EXPECT_TRUE(s.active(std::string("BOSS_010/") + part)) << part;
    EXPECT_TRUE(b.sequenceRunning("Paten3"));
    EXPECT_FALSE(b.sequenceRunning("Paten2"));

    s.destroy("BOSS_010/BODY");
    s.destroy("BOSS_010/WP10");
    // Three seconds give the periodic test several chances to end the fight too early.
    s.seconds(3);
    EXPECT_TRUE(b.sequenceRunning("Paten3")) << "WP9 still stands";

    s.destroy("BOSS_010/WP9");
    double dead = s.until([&] { return b.sequenceRunning("DEAD"); }, 1.1);
    ASSERT_GT(dead, 0);
    EXPECT_TRUE(s.active("BOSS_010/BOM1"));
    s.frames(12);  // 0.2 s
    EXPECT_TRUE(s.active("BOSS_010/BOM2"));
    EXPECT_EQ(s.obj("BOSS_COIN")->parent(), nullptr);
    EXPECT_TRUE(s.active("BOSS_COIN"));
    double cleared = s.until([&] { return s.active("MISSION_CL"); }, 3);
    // 0.2 s to the second explosion and 2 s more.
    EXPECT_NEAR(cleared - dead, 2.2, kFrame + 1e-6);
    // WP7 and WP8 are not among the parts the boss waits for, so they may still stand at the
    // clear.
    EXPECT_TRUE(s.active("BOSS_010/WP7") && s.active("BOSS_010/WP8"));
}

TEST(PartPhaseBosses, Boss30ShowsItsEarlyGroupWhenTheFirstOfThreeFalls) {
    BossScene s("boss_30_early", "BOSS_T_30");
    auto& b = s.boss<BOSS_30>("BOSS_30");
    s.frames(1);
    // Long enough for several tests, so the group is shown because a part fell and not because
    // time passed.
    s.seconds(2);
    EXPECT_FALSE(s.active("BOSS_30/ALL1"));
    s.destroy("BOSS_30/WP2");
    s.seconds(1);
    EXPECT_TRUE(s.active("BOSS_30/ALL1"));
    // The watch for the first loss ends once it has shown the group, while the main phase goes on.
    EXPECT_FALSE(b.sequenceRunning("Paten11"));
    EXPECT_TRUE(b.sequenceRunning("Paten1"));

    for (int i = 1; i <= 20; ++i)
        if (i != 2) s.destroy("BOSS_30/WP" + std::to_string(i));
    s.seconds(1);
    EXPECT_TRUE(b.sequenceRunning("Paten2"));
    // The finale's clear comes 1 s after it starts.
    s.seconds(1);
    EXPECT_TRUE(s.active("MISSION_CL"));
}

TEST(PartPhaseBosses, Boss99ReplacesEachFallenPartOfItsLastGroupAtEveryTest) {
    BossScene s("boss_99_replacements", "BOSS_T_99");
    auto& b = s.boss<BOSs_99>("BOSs_99");
    s.frames(1);
    s.destroy("BOSs_99/WP1");
    s.seconds(1);
    EXPECT_TRUE(s.active("BOSs_99/WP2") && s.active("BOSs_99/WP4"));
    // WP2 to WP4 were shown by the first phase but are left standing: only WP5 to WP7 count for
    // the step to the third.
    for (const char* p : {"WP5", "WP6", "WP7"}) s.destroy(std::string("BOSs_99/") + p);
    s.seconds(1);
    EXPECT_TRUE(s.active("BOSs_99/WP8") && s.active("BOSs_99/WP10"));
    ASSERT_TRUE(b.sequenceRunning("Paten3"));

    s.destroy("BOSs_99/WP11");
    // The last group is tested every half second, so this wait spans one test.
    s.seconds(0.5);
    EXPECT_TRUE(s.active("BOSs_99/WP14"));
    EXPECT_FALSE(s.active("BOSs_99/WP15") || s.active("BOSs_99/WP16"));
    // Hidden by hand to show that the test switches the replacement on again each time, not just
    // once when the part fell.
    s.obj("BOSs_99/WP14")->setActive(false);
    s.seconds(0.5);
    EXPECT_TRUE(s.active("BOSs_99/WP14")) << "shown again at the next test";

    auto* water = s.obj("BOSs_99/WATER")->getComponent<eng::Animator>();
    EXPECT_FALSE(water->enabled());
    // With WP11 gone already, these two empty the group, which starts the finale and switches on
    // the water's animator.
    s.destroy("BOSs_99/WP12");
    s.destroy("BOSs_99/WP13");
    s.seconds(0.5);
    EXPECT_TRUE(water->enabled());
    EXPECT_TRUE(s.active("BOSs_99/WP15") && s.active("BOSs_99/WP16"));
    EXPECT_TRUE(b.sequenceRunning("DEAD"));
    EXPECT_FALSE(b.sequenceRunning("Paten3"));
    // The waits so far were whole halves of a second after the first frame, in step with the
    // boss's tests, so the finale has only just begun. 3.9 s leaves it 0.1 s short of its 4 s.
    s.seconds(3.9);
    EXPECT_FALSE(s.active("MISSION_CL"));
    s.seconds(0.1);
    EXPECT_TRUE(s.active("MISSION_CL"));
}

TEST(PartPhaseBosses, Boss028OpensTheGateAndReleasesTheRigWithoutAStageClear) {
    BossScene s("boss_028_gate", "BOSS_T_028");
    auto* rig = s.obj("MAIN_CTRL")->getComponent<MAIN_CTRL>();
    auto* ani = s.obj("BOSS_028")->getComponent<eng::Animator>();
    s.frames(1);
    for (int i = 1; i <= 4; ++i) s.destroy("BOSS_028/WP" + std::to_string(i));
    s.seconds(1);
    EXPECT_TRUE(s.active("BOSS_028/WP_ALL2"));
    EXPECT_TRUE(ani->consumeTrigger("DOWN"));

    for (int i = 5; i <= 9; ++i) s.destroy("BOSS_028/WP" + std::to_string(i));
    auto& b = s.boss<BOSS_028>("BOSS_028");
    double dead = s.until([&] { return b.sequenceRunning("DEAD"); }, 1.1);
    ASSERT_GT(dead, 0);
    EXPECT_TRUE(s.active("BOSS_028/Bom1"));
    EXPECT_FALSE(s.active("BOSS_028/Bom2"));
    // 12 frames are 0.2 s, the gap between explosions: the second comes at 0.2 s, the third at 0.4
    // s, and the gate opens at 0.6 s.
    s.frames(12);
    EXPECT_TRUE(s.active("BOSS_028/Bom2"));
    EXPECT_FALSE(s.active("BOSS_028/Bom3"));
    s.frames(12);
    EXPECT_TRUE(s.active("BOSS_028/Bom3"));
    EXPECT_TRUE(s.active("BOSS_028/WALL"));
    EXPECT_FLOAT_EQ(rig->Speed, 0.0f);

    s.frames(12);
    EXPECT_FALSE(s.active("BOSS_028/WALL"));
    // The rig gets 1.3, and only when the wall goes, so it cannot start moving while the gate is
    // shut.
    EXPECT_FLOAT_EQ(rig->Speed, 1.3f);
    s.seconds(5);
    EXPECT_FALSE(s.active("MISSION_CL"));
    // 5 s at 1.3 units per second are 6.5 units; nine tenths of that, 5.85, is asked for.
    EXPECT_GT(rig->transform().position().z, 5 * 1.3f * 0.9f);
}

TEST(PartPhaseBosses, CrystalClearsFiftyThreeSecondsAfterItsStartWhateverItsPartsDo) {
    BossScene s("boss_crystal", "BOSS_T_CRYSTAL");
    s.frames(1);
    EXPECT_TRUE(s.obj("BOSS_CRYSTAL")->getComponent<eng::Animator>()->enabled());
    // Neither speeds up nor stops the clear: the fight runs on time alone.
    s.destroy("BOSS_CRYSTAL/CRYSTAL_PART");
    s.seconds(52.9);
    EXPECT_FALSE(s.active("MISSION_CL"));
    double cleared = s.until([&] { return s.active("MISSION_CL"); }, 1);
    EXPECT_NEAR(cleared - kStart, BOSS_CRYSTAL::kFightSeconds, kFrame + 1e-6);
}

TEST(PartPhaseBosses, Boss022FallsWhenItsCoreIsSpentOrGone) {
    enum class Core { Standing, Spent, Destroyed };
    struct Case {
        Core core;
        bool falls;
    };
    for (Case c : {Case{Core::Standing, false}, Case{Core::Spent, true}, Case{Core::Destroyed, true}}) {
        // Each case needs a fresh scene, since a spent or destroyed core cannot be put back.
        BossScene s("boss_022", "BOSS_T_022");
        auto* ani = s.obj("BOSS_022")->getComponent<eng::Animator>();
        s.frames(1);
        // Changes the core half a second before the boss's test at 2 s.
        s.seconds(1.5);
        // Only the energy is set to 0 and the object stays, so the boss must look at the value and
        // not just at whether the core exists.
        if (c.core == Core::Spent) s.obj("BOSS_022/CORE")->getComponent<EP_ENERGY>()->EP_ENEGY = 0;
        if (c.core == Core::Destroyed) s.destroy("BOSS_022/CORE");
        s.seconds(0.5);  // the test of 2 s
        EXPECT_EQ(ani->consumeTrigger("BOSS_022_DEAD"), c.falls) << static_cast<int>(c.core);
        if (c.core == Core::Spent) {
            EXPECT_TRUE(s.obj("BOSS_022/CORE")) << "falls before its core is destroyed";
        }
        // The clear follows 4 s after the fall. The standing core flies just as long and must not
        // bring one.
        s.seconds(3.9);
        EXPECT_FALSE(s.active("MISSION_CL"));
        s.seconds(0.1);
        EXPECT_EQ(s.active("MISSION_CL"), c.falls) << static_cast<int>(c.core);
    }
}
