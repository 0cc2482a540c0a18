/*
 * Plays boss fights by destroying named parts and checking which animator triggers, activated
 * objects, states and speeds follow, and at what game time. Each test builds its own BossScene,
 * which steps the world and looks up objects by path. Where triggers matter, a TriggerLog drains
 * them from an animator and flyLogging polls the logs after each frame. Delays are taken between
 * two observed events, mostly with one frame of tolerance. The steps inside a test depend on each
 * other, because the elapsed time adds up from the start of the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/boss_005.h"
#include "bosses/boss_042.h"
#include "bosses/boss_06.h"
#include "bosses/boss_08.h"
#include "bosses/king_01.h"
#include "tests/bosses/boss_scene.h"

using bosstest::BossScene;

namespace {
constexpr double kFrame = 1.0 / 60;

// The triggers an animator was given, with the game time (rounded to 0.1 s) each was seen.
struct TriggerLog {
    // The order of the names matters when several triggers are found in one poll: they are logged
    // in this order, not in the order they were set.
    TriggerLog(eng::Animator* a, std::vector<std::string> n) : animator(a), names(std::move(n)) {}
    // A plain pointer that the log does not own, so the animator must still exist whenever poll
    // runs.
    eng::Animator* animator;
    std::vector<std::string> names;
    std::vector<std::pair<std::string, double>> seen;

    // Reading a trigger consumes it, so each one is logged once, stamped with the time of the poll
    // that found it. A trigger left unpolled for a while therefore gets too late a time. Rounding
    // hides the frame delay: one found at 17.017 s is stored as 17 and equals the literal in the
    // expected lists.
    void poll(double now) {
        for (const std::string& n : names)
            while (animator->consumeTrigger(n)) seen.emplace_back(n, std::round(now * 10) / 10);
    }
    // The comparison is strict and uses the rounded times, so a trigger stored at 28.0 does not
    // count as after 28.03. The default of -1 also lets in those stamped 0.
    int count(const std::string& n, double after = -1) const {
        int c = 0;
        for (auto& [name, t] : seen) c += name == n && t > after;
        return c;
    }
};

void flyLogging(BossScene& s, double seconds, std::vector<TriggerLog*> logs, const std::function<void()>& each = {}) {
    // Rounding to whole frames keeps a product such as 22.1 * 60 from losing a frame to floating
    // point: it gives 1326 frames.
    for (int i = 0; i < std::lround(seconds * 60); ++i) {
        s.frames(1);
        for (TriggerLog* l : logs) l->poll(s.now());
        if (each) each();
    }
}

eng::Animator* animatorOf(BossScene& s, const std::string& path) { return s.obj(path)->getComponent<eng::Animator>(); }
}  // namespace

TEST(AnimatedBosses, Boss005IdlesThenAttacksAndItsCyclePlaysOnAfterTheHeadFalls) {
    BossScene s("boss005_late", "BOSS_T_ANIMATED");
    TriggerLog log{animatorOf(s, "BOSS_005"), {"IDLE", "ALL_ATT", "R_TT", "L_TT", "DEAD"}};
    TriggerLog hard{animatorOf(s, "BOSS_005S"), {"IDLE", "ALL_ATT", "R_TT", "L_TT", "DEAD"}};
    // Collects the triggers set on activation before any frame runs, which puts IDLE at 0 in both
    // lists.
    log.poll(0), hard.poll(0);
    // Ends half a second after the attack due at 27 s and well before the next at 32 s, so the
    // whole list can be compared for equality.
    flyLogging(s, 27.5, {&log, &hard});
    const std::vector<std::pair<std::string, double>> plain = {{"IDLE", 0}, {"R_TT", 17}, {"L_TT", 22}, {"R_TT", 27}};
    EXPECT_EQ(log.seen, plain);
    // The second variant spends its first five-second slot at 17 s on ALL_ATT, which moves R_TT
    // and L_TT one slot later than in the plain one.
    const std::vector<std::pair<std::string, double>> second = {{"IDLE", 0}, {"ALL_ATT", 17}, {"R_TT", 22}, {"L_TT", 27}};
    EXPECT_EQ(hard.seen, second);

    s.destroy("BOSS_005/HEAD");
    // The condition polls the log as it waits, here and in the waits below, so that attacks are
    // stamped when they happen. The count after the death depends on those times.
    double dead = s.until([&] { log.poll(s.now()); return log.count("DEAD") > 0; }, 0.6);
    ASSERT_GT(dead, 0);
    // Seconds from the DEAD trigger to BOM1, BOM2 and BOM3. Each is measured from the death and
    // not from the one before, so errors do not add up.
    const double bom[] = {0.3, 0.6, 0.9};
    for (int k = 0; k < 3; ++k) {
        double t = s.until([&] { log.poll(s.now()); return s.active("BOSS_005/BOM" + std::to_string(k + 1)); }, 1);
        EXPECT_NEAR(t - dead, bom[k], kFrame + 1e-6) << k;
    }
    double cleared = s.until([&] { log.poll(s.now()); return s.active("CLEAR_005"); }, 1);
    EXPECT_NEAR(cleared - dead, 1.4, kFrame + 1e-6);
    // Attacks come five seconds apart, so ten seconds must contain at least one if the cycle still
    // runs.
    flyLogging(s, 10, {&log});
    EXPECT_GT(log.count("R_TT", dead) + log.count("L_TT", dead), 0) << "the attack cycle is not stopped";
}

TEST(AnimatedBosses, Boss005HeadFallingInItsOpeningNeverStartsTheAttacks) {
    BossScene s("boss005_early", "BOSS_T_ANIMATED");
    TriggerLog log{animatorOf(s, "BOSS_005"), {"IDLE", "ALL_ATT", "R_TT", "L_TT", "DEAD"}};
    // Five seconds is well inside the 17 s opening. The flight below then runs to about 35 s, past
    // the times 17, 22, 27 and 32 at which attacks would otherwise have come.
    s.seconds(5);
    s.destroy("BOSS_005/HEAD");
    flyLogging(s, 30, {&log});
    EXPECT_EQ(log.count("DEAD"), 1);
    EXPECT_EQ(log.count("R_TT") + log.count("L_TT"), 0);
    EXPECT_TRUE(s.active("CLEAR_005"));
}

TEST(AnimatedBosses, Boss005ActivatedAgainSavesTheRigSpeedAgainAndOpensAfresh) {
    BossScene s("boss005_again", "BOSS_T_ANIMATED");
    auto& b = s.boss<BOSS_005>("BOSS_005");
    auto* ani = animatorOf(s, "BOSS_005");
    // One second short of the end of the opening, so that an opening which merely carried on after
    // the reactivation would soon give itself away.
    s.seconds(16);
    EXPECT_FLOAT_EQ(b.ORIGINAL_SPEED, 2.5f);
    s.obj("BOSS_005")->setActive(false);
    EXPECT_FALSE(b.sequenceRunning("Paten1"));
    // A speed other than the 2.5 saved the first time shows that the second activation reads the
    // rig again instead of keeping the old value.
    s.w->find("MAIN_CTRL")->getComponent<MAIN_CTRL>()->Speed = 4;
    // Clears the IDLE left from the first activation, so the one consumed further down can only
    // come from the second.
    ani->consumeTrigger("IDLE");
    s.obj("BOSS_005")->setActive(true);
    EXPECT_FLOAT_EQ(b.ORIGINAL_SPEED, 4);
    EXPECT_TRUE(b.sequenceRunning("Paten1"));
    EXPECT_TRUE(b.sequenceRunning("Paten2"));
    EXPECT_TRUE(ani->consumeTrigger("IDLE"));
    // Sixteen seconds before and five now make 21, past the 17 s mark. R_TT would be waiting if
    // the opening had resumed, but only five seconds of a fresh one have passed.
    s.seconds(5);
    EXPECT_FALSE(ani->consumeTrigger("R_TT")) << "the 17 s opening began again";
    EXPECT_TRUE(b.sequenceRunning("Paten1"));
}

TEST(AnimatedBosses, Boss009ShowsItsHeadAfterTwelveSecondsAndItsSecondVariantAddsAnAttack) {
    BossScene s("boss009", "BOSS_T_ANIMATED");
    const std::vector<std::string> names = {"BOSS_009_IDLE", "BOSS_009_ALL", "BOSS_009_ATT1", "BOSS_009_ATT2",
                                            "BOSS_009_ATT1_R", "BOSS_009_DEAD"};
    TriggerLog log{animatorOf(s, "BOSS_009"), names}, hard{animatorOf(s, "BOSS_009S"), names};
    TriggerLog queen{animatorOf(s, "QUEEN_009"), {"RUN"}}, queenHard{animatorOf(s, "QUEEN_009S"), {"RUN"}};
    s.frames(1);
    EXPECT_FALSE(s.active("BOSS_009/SECOND_WP"));
    EXPECT_TRUE(s.active("BOSS_009S/SECOND_WP"));
    log.poll(0), hard.poll(0);
    flyLogging(s, 11.9, {&log, &hard});
    EXPECT_FALSE(s.active("BOSS_009/HEAD"));
    // Brings the total to 34 s after the first frame, which is just enough to catch the triggers
    // due at 34 and 33 s. The plain cycle repeats every 14 s (IDLE at 12 and 26), the second
    // variant every 20 s (IDLE at 12 and 32), its extra six seconds being the ALL attack.
    flyLogging(s, 14 + 20 - 11.9, {&log, &hard});
    EXPECT_TRUE(s.active("BOSS_009/HEAD"));
    const std::vector<std::pair<std::string, double>> plain = {
        {"BOSS_009_IDLE", 0}, {"BOSS_009_IDLE", 12}, {"BOSS_009_ATT1", 13}, {"BOSS_009_ATT2", 19},
        {"BOSS_009_ATT1_R", 20}, {"BOSS_009_IDLE", 26}, {"BOSS_009_ATT1", 27}, {"BOSS_009_ATT2", 33},
        {"BOSS_009_ATT1_R", 34}};
    EXPECT_EQ(log.seen, plain);
    const std::vector<std::pair<std::string, double>> second = {
        {"BOSS_009_IDLE", 0}, {"BOSS_009_IDLE", 12}, {"BOSS_009_ALL", 13}, {"BOSS_009_ATT1", 19},
        {"BOSS_009_ATT2", 25}, {"BOSS_009_ATT1_R", 26}, {"BOSS_009_IDLE", 32}, {"BOSS_009_ALL", 33}};
    EXPECT_EQ(hard.seen, second);

    s.destroy("BOSS_009/HEAD");
    s.destroy("BOSS_009S/HEAD");
    double dead = s.until([&] { return s.active("BOSS_009/BOM1"); }, 1.1);
    ASSERT_GT(dead, 0);
    // The queens' logs are first polled here, so a RUN still pending from earlier in the fight
    // would be counted as well.
    flyLogging(s, 4, {&log, &queen, &queenHard});
    EXPECT_EQ(log.count("BOSS_009_DEAD"), 1);
    EXPECT_EQ(log.count("BOSS_009_ATT1", dead), 0) << "the attack cycle is stopped";
    EXPECT_EQ(queen.count("RUN"), 1) << "the companion runs off";
    EXPECT_EQ(queenHard.count("RUN"), 0) << "but not in the second variant";
    EXPECT_TRUE(s.active("CLEAR_009"));
    EXPECT_TRUE(s.active("CLEAR_009S"));
}

TEST(AnimatedBosses, Boss042PutsOutItsGlowAtEachCoreAndSweepsTheFieldBeforeTheClear) {
    BossScene s("boss042", "BOSS_T_ANIMATED");
    TriggerLog log{animatorOf(s, "BOSS_042"), {"BOSS_042_END", "BOSS_042_END2"}};
    auto* hull = s.obj("BOSS_042/HULL")->getComponent<eng::Renderer>();
    // Gives the hull a glow of known colour, so that both its staying lit after CORE2 and its
    // going black after CORE1 can be seen.
    hull->material().emissionColor = {1, 1, 1, 1};
    s.seconds(1);
    s.destroy("BOSS_042/CORE2");  // out of turn: it waits for the first core
    s.seconds(1);
    EXPECT_EQ(hull->material().emissionColor, eng::Color(1, 1, 1, 1));
    s.destroy("BOSS_042/CORE1");
    double first = s.until([&] { log.poll(s.now()); return log.count("BOSS_042_END2") > 0; }, 0.6);
    ASSERT_GT(first, 0);
    EXPECT_EQ(log.count("BOSS_042_END"), 1) << "both phases pass in the same frame";
    EXPECT_EQ(hull->material().emissionColor, eng::Color(0, 0, 0, 1));
    double sweep = s.until([&] { return s.active("BOSS_042/FINAL_END"); }, 2.5);
    EXPECT_NEAR(sweep - first, 2, kFrame + 1e-6);
    // Counted from the first core's end, not from the sweep: the sweep starts at 2 s and the clear
    // follows 3 s later, which fits the 3.5 s wait.
    double cleared = s.until([&] { return s.active("CLEAR_042"); }, 3.5);
    EXPECT_NEAR(cleared - first, 5, kFrame + 1e-6);
}

TEST(AnimatedBosses, BossMoonEndsWhenItsAnimatedBodyIsGone) {
    BossScene s("boss_moon", "BOSS_T_ANIMATED");
    TriggerLog log{animatorOf(s, "BOSS_MOON/MOON_BODY"), {"MOON_ATT1", "MOON_ATT2", "MOON_ATT3", "MOON_ATT4", "MOON_IDLE"}};
    log.poll(0);
    // The five triggers are five seconds apart, so 25.5 s shows one full round and the start of
    // the next.
    flyLogging(s, 25.5, {&log});
    const std::vector<std::pair<std::string, double>> cycle = {{"MOON_ATT1", 0},  {"MOON_ATT2", 5},  {"MOON_ATT3", 10},
                                                               {"MOON_ATT4", 15}, {"MOON_IDLE", 20}, {"MOON_ATT1", 25}};
    EXPECT_EQ(log.seen, cycle);
    // The log points at this body's own animator, so it is not polled again from here on.
    s.destroy("BOSS_MOON/MOON_BODY");
    double gone = s.until([&] { return s.boss<BOSS_MOON>("BOSS_MOON").animator == nullptr; }, 0.1);
    double bom2 = s.until([&] { return s.active("BOSS_MOON/BOM_2"); }, 1.6);
    ASSERT_GT(bom2, 0);
    EXPECT_LE(bom2 - gone, 1.5 + kFrame);
    double bom3 = s.until([&] { return s.active("BOSS_MOON/BOM_3"); }, 1);
    EXPECT_NEAR(bom3 - bom2, 0.5, kFrame + 1e-6);
    EXPECT_TRUE(s.active("BOSS_MOON/COIN"));
    double cleared = s.until([&] { return s.active("CLEAR_MOON"); }, 2.5);
    EXPECT_NEAR(cleared - bom3, 2, kFrame + 1e-6);
    // Longer than one five-second step, so the attack sequence has to pass at least one trigger
    // time with its animator gone.
    s.seconds(6);
    EXPECT_TRUE(s.boss<BOSS_MOON>("BOSS_MOON").sequenceRunning("Paten1")) << "runs on without effect";
}

TEST(AnimatedBosses, Boss06TurnsEachArmOverOnceAndCountsFortySevenDeaths) {
    BossScene s("boss06", "BOSS_T_ANIMATED");
    auto& b = s.boss<BOSS_06>("BOSS_06");
    auto roll = [&](int arm) { return s.obj("BOSS_06/ALL" + std::to_string(arm))->transform().eulerAngles().z; };
    s.frames(1);
    ASSERT_TRUE(b.MC);
    EXPECT_FLOAT_EQ(b.MC->Speed, 2.5f) << "the rig is not held";
    for (const char* p : {"BOSS_06/WP1", "BOSS_06/WP2", "BOSS_06/WP3"}) s.destroy(p);
    double fx = s.until([&] { return s.active("BOSS_06/FX"); }, 2.1);
    ASSERT_GT(fx, 0);
    double all0 = s.until([&] { return s.active("BOSS_06/ALL0"); }, 1);
    EXPECT_NEAR(all0 - fx, 0.7, kFrame + 1e-6);

    // The left arm's first part falls; the right arm's weapon has fallen before its first part.
    s.destroy("BOSS_06/ALL1/SOLO_WP_1");
    // Falls 1.1 s before SOLO_WP_3, so the weapon is already missing when the right arm's turn
    // would be started.
    s.destroy("BOSS_06/ALL3/ALL_WP_3");
    s.seconds(1.1);
    s.destroy("BOSS_06/ALL3/SOLO_WP_3");
    // Half a turn at 165 degrees per second takes about 1.1 s, which leaves time for the turn to
    // begin and to come to rest.
    s.seconds(2.5);
    EXPECT_TRUE(b.LEFT_ROTATE_ON);
    EXPECT_TRUE(s.active("BOSS_06/ALL1/ALL_WP_1"));
    EXPECT_LT(roll(1), 180);
    // The margin is what 0.02 s of turning covers, 165 * 0.02 = 3.3 degrees, plus 0.01 for
    // rounding: the arm must rest between 176.69 and 180.
    EXPECT_GT(roll(1), 180 - 165 * 0.02f - 0.01f) << "half a turn, resting just below 180";
    EXPECT_FALSE(b.RIGHT_ROTATE_ON) << "its weapon is gone";
    EXPECT_FLOAT_EQ(roll(3), 0);
    EXPECT_FALSE(b.CENTER_ROTATE_ON);

    // Deaths count only where a counting object starts.
    s.destroy("BOSS_06/ALL2/SOLO_WP_2");
    // Starts D0 to D45, one short of the 47 needed. The count must then be exactly 46, which also
    // shows that the parts destroyed above added nothing to it.
    for (int k = 0; k < 46; ++k) s.obj("DEATHS_06/D" + std::to_string(k))->setActive(true);
    s.seconds(4.2);
    EXPECT_EQ(b.DEAD_NUMBER, 46);
    EXPECT_FALSE(s.active("BOSS_06/BOM"));
    s.obj("DEATHS_06/D46")->setActive(true);
    double bom = s.until([&] { return s.active("BOSS_06/BOM"); }, 2.1);
    ASSERT_GT(bom, 0);
    double coin = s.until([&] { return s.active("BOSS_06/COIN"); }, 1.1);
    EXPECT_NEAR(coin - bom, 1, kFrame + 1e-6);
    EXPECT_TRUE(s.active("BOSS_06/BOSS_COIN"));
    double cleared = s.until([&] { return s.active("CLEAR_06"); }, 2.1);
    EXPECT_NEAR(cleared - coin, 2, kFrame + 1e-6);
    EXPECT_FALSE(b.sequenceRunning("Paten1"));
}

TEST(AnimatedBosses, Boss08CoreFallsOnlyWhileShownAndIsSeenOnceTheShellHasShut) {
    BossScene s("boss08", "BOSS_T_ANIMATED");
    auto& b = s.boss<BOSS_08>("BOSS_08");
    auto lx = [&] { return s.obj("BOSS_08/L_PART")->transform().position().x; };
    s.frames(1);
    EXPECT_TRUE(s.active("BOSS_08/CORE"));
    EXPECT_FALSE(s.active("BOSS_08/RAZER"));
    // The left half moves at 2 units per second toward -x and the right half mirrors it, so after
    // 2.9 s they stand near -5.8 and 5.8, just before the shell turns back at 3 s.
    s.seconds(2.9);
    EXPECT_NEAR(lx(), -2 * 2.9, 0.1) << "opening";
    EXPECT_NEAR(s.obj("BOSS_08/R_PART")->transform().position().x, 2 * 2.9, 0.1);
    s.seconds(3.1);
    EXPECT_NEAR(lx(), 0, 0.1) << "shut";
    EXPECT_FALSE(s.active("BOSS_08/CORE")) << "hidden for 3 s";
    EXPECT_EQ(b.ES, BOSS08_STATE1::WAIT);
    // The running time is now about 8.1 s, and the next step takes it to 9.1 s, just into the
    // second nine-second cycle: three seconds opening, three shutting, three waiting.
    s.seconds(2.1);
    EXPECT_TRUE(s.active("BOSS_08/RAZER")) << "the laser comes on after 8 s and stays";
    s.seconds(1);
    EXPECT_TRUE(s.active("BOSS_08/CORE")) << "shown again with the next opening";

    // Falls one second into the cycle: the change comes at the end of the shutting.
    const double cycle = 9;
    s.seconds(1);
    s.destroy("BOSS_08/CORE");
    // About 14.9 s have passed, and the second cycle finishes shutting at 9 + 6 = 15 s. The core
    // has been gone for almost five seconds, yet the old sequence must still be running.
    s.seconds(4.8);
    EXPECT_TRUE(b.sequenceRunning("Paten1"));
    double p3 = s.until([&] { return b.sequenceRunning("Paten3"); }, 0.5);
    ASSERT_GT(p3, 0);
    // p3 is time since the start of the scene, not a delay: one starting frame, one full cycle of
    // 9 s and 6 s of the next, about 15.02 s.
    EXPECT_NEAR(p3, 1.0 / 60 + cycle + 6, 2 * kFrame) << "six seconds into the cycle";
    // Outlasts the three-second wait, so a shell still cycling would have opened again by now.
    s.seconds(5);
    EXPECT_EQ(b.ES, BOSS08_STATE1::WAIT) << "the shell cycle is over";
    EXPECT_TRUE(s.active("BOSS_08/RAZER"));

    s.destroy("BOSS_08/LAST_CORE");
    double dead = s.until([&] { return b.ES == BOSS08_STATE1::DEAD; }, 1.1);
    ASSERT_GT(dead, 0);
    double coin = s.until([&] { return s.active("BOSS_08/COIN"); }, 1);
    EXPECT_NEAR(coin - dead, 0.5, kFrame + 1e-6);
    double cleared = s.until([&] { return s.active("CLEAR_08"); }, 2);
    EXPECT_NEAR(cleared - dead, 2, kFrame + 1e-6);
}

TEST(AnimatedBosses, King01PresentsEachFaceByAQuarterTurnEndingJustBelowItsLimit) {
    BossScene s("king01", "BOSS_T_ANIMATED");
    auto& k = s.boss<KING_01>("KING_01");
    auto yaw = [&] { return s.obj("KING_01/BODY")->transform().eulerAngles().y; };
    auto face = [&](int first) {
        // A face is three consecutive parts, and the boss moves on only after all three have
        // fallen: face(4) destroys wp4, wp5 and wp6.
        for (int i = first; i < first + 3; ++i) s.destroy("KING_01/BODY/wp" + std::to_string(i));
    };
    // The furthest the body may rest past a limit: 3.3 degrees, which is 0.02 s of turning, plus
    // 0.01 for rounding. For the limit 270 the yaw must lie between 266.69 and 270.
    const float justBelow = 165 * 0.02f + 0.01f;
    s.seconds(3.9);
    EXPECT_FALSE(s.active("KING_01/BODY/wp1"));
    s.seconds(0.2);
    EXPECT_TRUE(s.active("KING_01/BODY/wp1"));
    EXPECT_FLOAT_EQ(yaw(), 0);

    struct Face {
        int first;
        KING01_STATE ks;
        float limit;
    };
    // The yaw decreases, so the first quarter turn goes from 0, read as 360, down to 270. The next
    // two end at 180 and 90.
    for (const Face& f : {Face{1, KING01_STATE::T1, 270}, Face{4, KING01_STATE::T2, 180}, Face{7, KING01_STATE::T3, 90}}) {
        SCOPED_TRACE(f.limit);
        face(f.first);
        double turned = s.until([&] { return k.KS == f.ks; }, 2.1);
        ASSERT_GT(turned, 0);
        EXPECT_TRUE(s.active("KING_01/BODY/wp" + std::to_string(f.first + 3)));
        s.seconds(0.7);  // a quarter turn at 165 degrees per second
        EXPECT_LT(yaw(), f.limit);
        EXPECT_GT(yaw(), f.limit - justBelow);
        // A body still turning would cover 165 degrees in this second, so finding it in the same
        // narrow range shows that it has stopped.
        s.seconds(1);
        EXPECT_LT(yaw(), f.limit) << "stays";
        EXPECT_GT(yaw(), f.limit - justBelow);
    }

    TriggerLog king{animatorOf(s, "KING_01"), {"KING_MOON_1", "ST_31_SQ_2_King"}};
    TriggerLog body{animatorOf(s, "KING_01/BODY"), {"ATT1", "SIT"}};
    // The fourth face, wp10 to wp12, brings no further turn to check: it leads to the end state
    // and uncovers wp13, the last part.
    face(10);
    flyLogging(s, 1.1, {&king, &body});
    EXPECT_EQ(king.count("KING_MOON_1"), 1);
    EXPECT_EQ(body.count("ATT1"), 1);
    EXPECT_TRUE(s.active("KING_01/BODY/wp13"));
    EXPECT_EQ(k.KS, KING01_STATE::T_END);
    EXPECT_FLOAT_EQ(s.w->find("MAIN_CTRL")->getComponent<MAIN_CTRL>()->Speed, 2.5f);

    s.destroy("KING_01/BODY/wp13");
    flyLogging(s, 1.1, {&king, &body});
    EXPECT_EQ(king.count("ST_31_SQ_2_King"), 1);
    EXPECT_EQ(body.count("SIT"), 1);
    EXPECT_TRUE(s.obj("MAP")->getComponent<eng::Animator>()->enabled());
    // Stops the test if the boss holds no rig, since the next line reads through it.
    ASSERT_TRUE(k.MC);
    EXPECT_FLOAT_EQ(k.MC->Speed, 1.3f) << "the stage flies on";
    for (const char* p : {"Paten1", "Paten2", "Paten3", "Paten4", "Paten5"}) EXPECT_FALSE(k.sequenceRunning(p)) << p;
}

// The shipped prefab where stage 31 places it: each face that comes round stands between the
// body and the player, who flies below it (toward -z), and the body turns a quarter each time.
TEST(AnimatedBosses, King01InStage31TurnsEachNewFaceTowardThePlayer) {
    BossScene s("king01_stage31", "A_STAGE_31");
    s.w->find("MAIN_CTRL")->getComponent<MAIN_CTRL>()->Speed = 0;  // the fight where the boss stands
    // The boss is woken by hand, so its four-second opening counts from here, and the 4.1 s below
    // end just after the first face appears.
    s.obj("MID_BOSS_HOLDER/KING_01")->setActive(true);
    auto& k = s.boss<KING_01>("MID_BOSS_HOLDER/KING_01");
    const eng::Transform& body = s.obj("MID_BOSS_HOLDER/KING_01/BODY")->transform();
    auto part = [&](int n) { return s.obj("MID_BOSS_HOLDER/KING_01/BODY/wp" + std::to_string(n)); };
    auto facesThePlayer = [&](int first) {
        for (int n = first; n < first + 3; ++n) {
            SCOPED_TRACE("wp" + std::to_string(n));
            // Measured from the body, so the check does not depend on where the stage places the
            // boss.
            const eng::Vec3 at = part(n)->transform().position() - body.position();
            EXPECT_TRUE(part(n)->activeInHierarchy());
            // The tolerance also takes up the few degrees the body rests past its limit: a part 2
            // units to the side shifts by only about 0.12 units in z at 3.3 degrees.
            EXPECT_NEAR(at.z, -3.6f, 0.3f);
            EXPECT_LT(std::abs(at.x), 2.0f);
        }
    };
    const float justBelow = 165 * 0.02f + 0.01f;
    s.seconds(4.1);
    EXPECT_NEAR(body.eulerAngles().y, 0, 1e-3f);
    facesThePlayer(1);

    struct Face {
        int first;
        KING01_STATE ks;
        float limit;
    };
    for (const Face& f : {Face{1, KING01_STATE::T1, 270}, Face{4, KING01_STATE::T2, 180}, Face{7, KING01_STATE::T3, 90}}) {
        SCOPED_TRACE(f.limit);
        // Each part is looked up again by its path just before it is destroyed, so no reference to
        // a fallen part is kept.
        for (int n = f.first; n < f.first + 3; ++n) s.w->destroy(*part(n));
        ASSERT_GT(s.until([&] { return k.KS == f.ks; }, 2.1), 0);
        s.seconds(0.7);  // a quarter turn at 165 degrees per second
        EXPECT_LT(body.eulerAngles().y, f.limit);
        EXPECT_GT(body.eulerAngles().y, f.limit - justBelow);
        // The face uncovered next, wp4, wp7 and then wp10 onward, must stand where the first one
        // stood, which holds only if the body turned the right way by a quarter.
        facesThePlayer(f.first + 3);
    }
}
