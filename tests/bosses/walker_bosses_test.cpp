/*
 * Flies two walker bosses headless and checks their course from marker to marker, the gait and
 * parts that go with each state, and what follows when the core is gone. The course tests record
 * state changes through fly and compare the start of that record with a fixed list. Others call
 * onTriggerEnter by hand, which applies a marker without waiting for the walker to reach it. The
 * core tests destroy a part and time the outcome with BossScene::until. Each test loads its own
 * scene, because a destroyed core does not come back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/boss_23.h"
#include "tests/bosses/boss_scene.h"

using bosstest::BossScene;
using S = BOSS23_STATE;

namespace {
// Events are sampled once a frame, so a measured delay can be off by this much.
constexpr double kFrame = 1.0 / 60;

// The body must exist in the scene. The tests read the angle as 0 to 360, so a turn below 0 shows
// as just under 360.
float yaw(BossScene& s, const std::string& body) { return s.obj(body)->transform().eulerAngles().y; }

// The states a walker passes through, one entry per change, with the gait set on the way in.
struct Course {
    // Begins with the state at the start, so it is one longer than gaits: gaits[i] belongs to the
    // change from states[i] to states[i + 1].
    std::vector<S> states;
    std::vector<std::string> gaits;
};
// Looks once after each frame, so two changes within one frame would show as one. The callback
// runs after that, also on frames without a change.
Course fly(BossScene& s, boss::Walker& w, eng::Animator& ani, double seconds, const std::function<void()>& each = {}) {
    Course c{{w.BS23}, {}};
    for (int i = 0; i < std::lround(seconds * 60); ++i) {
        s.frames(1);
        if (w.BS23 != c.states.back()) {
            c.states.push_back(w.BS23);
            std::string gait = "-";
            // There is no break: all four triggers are consumed, so none is left over to be read
            // as the gait of the next change. If several were set, the last in this list counts.
            for (const char* g : {"RUN", "WAIT", "ROTATE", "FLY"})
                if (ani.consumeTrigger(g)) gait = g;
            c.gaits.push_back(gait);
        }
        if (each) each();
    }
    return c;
}
}  // namespace

TEST(WalkerBosses, Boss23WalksItsGroundLoopThenItsSideCourseThenFliesAndLands) {
    BossScene s("boss23_course", "BOSS_T_WALKERS");
    auto& b = s.boss<BOSS_23>("BOSS_23");
    auto& ani = *s.obj("BOSS_23")->getComponent<eng::Animator>();
    s.frames(1);
    EXPECT_TRUE(ani.consumeTrigger("RUN"));
    bool flightModeSeen = false;
    // flightModeSeen is rewritten on each frame spent in T222, so the last such frame decides.
    Course c = fly(s, b, ani, 7.5, [&] {
        if (b.BS23 == S::T222)
            flightModeSeen = b.FLY_ROTATE_ON && !s.active("BOSS_23/CORE_OBJ") && s.active("BOSS_23/DAMAGE_BOX") &&
                             s.active("BOSS_23/WIND") && !s.active("BOSS_23/M_all");
    });
    const std::vector<S> states = {S::T1,  S::T2,   S::T3,   S::T4,   S::T1,   S::T11,  S::T22, S::T33,
                                   S::T44, S::T111, S::T222, S::T333, S::T444, S::T555, S::T1,  S::T2};
    // Fifteen gaits for sixteen states. A "-" is a change that set no trigger, such as T1 to T11.
    const std::vector<std::string> gaits = {"WAIT", "ROTATE", "WAIT", "RUN", "-",   "ROTATE", "-",
                                            "RUN",  "FLY",    "FLY",  "FLY", "FLY", "RUN",    "RUN", "WAIT"};
    // The walker may get further than the list in 7.5 s, so only the start is compared. The length
    // checked here keeps resize from padding a short record.
    ASSERT_GE(c.states.size(), states.size());
    c.states.resize(states.size());
    c.gaits.resize(gaits.size());
    EXPECT_EQ(c.states, states);
    EXPECT_EQ(c.gaits, gaits);
    EXPECT_TRUE(flightModeSeen);
    EXPECT_TRUE(s.active("BOSS_23/CORE_OBJ")) << "landed";
    EXPECT_FALSE(s.active("BOSS_23/WIND"));
    EXPECT_TRUE(s.active("BOSS_23/M_all"));
    EXPECT_FALSE(b.FLY_ROTATE_ON);
}

TEST(WalkerBosses, BodyTurnsThroughHalfTurnsThatRestJustBelowTheLimit) {
    BossScene s("boss23_turn", "BOSS_T_WALKERS");
    auto& b = s.boss<BOSS_23>("BOSS_23");
    b.allSpeeds(0);  // it stands, so only the touches below move the flag
    // One step of 165 * 0.02 = 3.3 degrees, plus 0.01 for rounding. The body may stop anywhere
    // within a step of its limit, so the lower bounds are 356.69 and 176.69.
    const float justBelow = 165 * 0.02f + 0.01f;
    s.frames(2);
    EXPECT_GT(yaw(s, "BOSS_23/BODY"), 360 - justBelow) << "from 0 with the flag off the first step carries it past 0";
    s.seconds(0.5);
    EXPECT_GT(yaw(s, "BOSS_23/BODY"), 360 - justBelow);

    b.onTriggerEnter(*s.obj("target02_23"));
    EXPECT_TRUE(b.LEFT_ROTATE_ON);
    // Half a turn at 3.3 degrees a step is about 55 steps of 0.02 s, or 1.1 s, so it is over when
    // the angle is read.
    s.seconds(1.15);
    const float rest = yaw(s, "BOSS_23/BODY");
    EXPECT_LT(rest, 180);
    EXPECT_GT(rest, 180 - justBelow);
    s.seconds(0.5);
    EXPECT_FLOAT_EQ(yaw(s, "BOSS_23/BODY"), rest) << "stays there";

    // The same marker again must send the body on through the other half turn.
    b.onTriggerEnter(*s.obj("target02_23"));
    s.seconds(1.15);
    EXPECT_GT(yaw(s, "BOSS_23/BODY"), 360 - justBelow) << "back to just below 360";
}

TEST(WalkerBosses, MarkersTouchedOutOfTurnApplyTheirRowAtOnce) {
    BossScene s("boss23_out_of_turn", "BOSS_T_WALKERS");
    auto& b = s.boss<BOSS_23>("BOSS_23");
    auto& ani = *s.obj("BOSS_23")->getComponent<eng::Animator>();
    s.frames(1);
    ani.consumeTrigger("RUN");
    ASSERT_EQ(b.BS23, S::T1);
    // The marker picks the next state, not the current one: target44 leads from T1 straight to
    // T111.
    b.onTriggerEnter(*s.obj("target44_23"));
    EXPECT_EQ(b.BS23, S::T111);
    EXPECT_TRUE(ani.consumeTrigger("FLY"));
    EXPECT_TRUE(s.active("BOSS_23/WIND"));
    b.onTriggerEnter(*s.obj("target555_23"));
    EXPECT_EQ(b.BS23, S::T1);
    EXPECT_FALSE(s.active("BOSS_23/WIND"));

    auto& b36 = s.boss<BOSS_36>("BOSS_36");
    b36.onTriggerEnter(*s.obj("target44_36"));
    EXPECT_EQ(b36.BS23, S::T1) << "the second walker never flies";
    // Set by hand because target555 sends BOSS_23 to T1; if this walker stood in T1, such a change
    // could not be seen.
    b36.BS23 = S::T444;
    b36.onTriggerEnter(*s.obj("target555_36"));
    EXPECT_EQ(b36.BS23, S::T444) << "target555 does nothing for it";
}

TEST(WalkerBosses, GroundLoopCountDecidesWhenTheSideCourseIsTaken) {
    struct Case {
        int count;
        std::vector<S> afterEachArrival;
    };
    // The rows fit a count that rises by one with each T2 and gives T11, then starts from 0, when
    // it is exactly 1. From -1 it runs -1, 0, 1, which is T2, T2, T11. From 2 it is already past
    // 1, so the side course is not taken.
    const Case cases[] = {
        {0, {S::T2, S::T11, S::T2, S::T11}},
        {-1, {S::T2, S::T2, S::T11, S::T2}},
        {2, {S::T2, S::T2, S::T2, S::T2}},
    };
    for (const Case& c : cases) {
        // No frame is flown here, so only the calls below change the states.
        BossScene s("boss23_count", "BOSS_T_WALKERS");
        auto arrivals = [&](auto& walker, const std::string& marker) {
            walker.patten_COUNT = c.count;
            std::vector<S> got;
            for (size_t i = 0; i < c.afterEachArrival.size(); ++i) {
                walker.onTriggerEnter(*s.obj(marker));
                got.push_back(walker.BS23);
            }
            EXPECT_EQ(got, c.afterEachArrival) << marker << " from " << c.count;
        };
        arrivals(s.boss<BOSS_23>("BOSS_23"), "target01_23");
        arrivals(s.boss<BOSS_36>("BOSS_36"), "target01_36");
    }
}

TEST(WalkerBosses, Boss23CoreFallingInFlightStopsItInTheAirStillSpinning) {
    BossScene s("boss23_core_in_flight", "BOSS_T_WALKERS");
    auto& b = s.boss<BOSS_23>("BOSS_23");
    ASSERT_GT(s.until([&] { return b.BS23 == S::T222; }, 6), 0);
    s.destroy("BOSS_23/BODY/CORE");
    // The walker gets 1.1 s to notice the missing core; a speed of 0 shows that it did.
    double stopped = s.until([&] { return b.target222_SPEED == 0; }, 1.1);
    ASSERT_GT(stopped, 0);
    EXPECT_FALSE(s.obj("BOSS_23")->getComponent<eng::Animator>()->enabled());
    const eng::Vec3 there = s.obj("BOSS_23")->transform().position();
    EXPECT_GT(there.y, 5) << "in the air";
    const float spin = yaw(s, "BOSS_23/BODY");
    s.frames(3);
    EXPECT_EQ(s.obj("BOSS_23")->transform().position(), there);
    EXPECT_NE(yaw(s, "BOSS_23/BODY"), spin) << "keeps spinning";
    EXPECT_TRUE(s.active("BOSS_23/WIND"));
    EXPECT_TRUE(s.active("BOSS_23/DAMAGE_BOX"));

    // A name without a slash is looked up among the roots only, so the coin counts once it is a
    // root and active. Coin and clear are both timed from the stop, 1 s and 2 s after it.
    double coin = s.until([&] { return s.obj("COIN") && s.obj("COIN")->activeSelf(); }, 1.1);
    EXPECT_NEAR(coin - stopped, 1, kFrame + 1e-6);
    double cleared = s.until([&] { return s.active("CLEAR_23"); }, 1.1);
    EXPECT_NEAR(cleared - stopped, 2, kFrame + 1e-6);
    EXPECT_FALSE(b.sequenceRunning("Paten1"));
}

TEST(WalkerBosses, Boss36AlternatesLoopAndSideCourseAndRunsAwayAtTheEnd) {
    BossScene s("boss36_course", "BOSS_T_WALKERS");
    auto& b = s.boss<BOSS_36>("BOSS_36");
    auto& ani = *s.obj("BOSS_36")->getComponent<eng::Animator>();
    s.frames(1);
    ani.consumeTrigger("RUN");
    Course c = fly(s, b, ani, 4.5);
    // There is no flight here: T44 leads back to T1.
    const std::vector<S> states = {S::T1, S::T2,  S::T3,  S::T4,  S::T1, S::T11,
                                   S::T22, S::T33, S::T44, S::T1, S::T2};
    const std::vector<std::string> gaits = {"WAIT", "ROTATE", "WAIT", "RUN", "RUN", "ROTATE", "-", "RUN", "RUN", "WAIT"};
    ASSERT_GE(c.states.size(), states.size());
    c.states.resize(states.size());
    c.gaits.resize(gaits.size());
    EXPECT_EQ(c.states, states);
    EXPECT_EQ(c.gaits, gaits);

    s.destroy("BOSS_36/BODY/CORE");
    double ran = s.until([&] { return b.BS23 == S::T555; }, 1.1);
    ASSERT_GT(ran, 0);
    EXPECT_FLOAT_EQ(b.target555_SPEED, 15);
    EXPECT_TRUE(ani.consumeTrigger("RUN"));
    EXPECT_TRUE(s.obj("COIN") && s.obj("COIN")->activeSelf()) << "the coin is released at once";
    double cleared = s.until([&] { return s.active("CLEAR_36"); }, 1.1);
    EXPECT_NEAR(cleared - ran, 1, kFrame + 1e-6);
    // With the second before the clear, this gives it about 2 s to reach the goal.
    s.seconds(1);
    const eng::Vec3 goal = s.obj("target555_36")->transform().position();
    EXPECT_LT(glm::length(s.obj("BOSS_36")->transform().position() - goal), 0.5f) << "runs to target555";
}

// The shipped prefab where stage 28 places it: whenever its core falls, on the ground loop or the
// side course, the run to target555 meets no other marker (one would send it back to its loops)
// and ends there. The moments sample a whole round of both loops.
TEST(WalkerBosses, Boss36InStage28RunsAwayToTarget555FromAnyPointOfItsCourse) {
    // Whole tenths keep the steps exact: 0, 5, 10 up to 160 makes 33 flights, with the core
    // falling at 0.0, 0.5, 1.0 up to 16.0 s.
    for (int tenths = 0; tenths <= 160; tenths += 5) {
        const double fallsAt = tenths / 10.0;
        SCOPED_TRACE("core falls at " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s");
        BossScene s("boss36_stage28", "A_STAGE_28");
        s.w->find("MAIN_CTRL")->getComponent<MAIN_CTRL>()->Speed = 0;  // the fight where the boss stands
        s.obj("BOSS_HOLDER/BOSS_36")->setActive(true);
        auto& b = s.boss<BOSS_36>("BOSS_HOLDER/BOSS_36");
        // At 0.0 s this flies no frame, so the core goes before the walker has moved.
        s.seconds(fallsAt);
        s.destroy("BOSS_HOLDER/BOSS_36/BODY_ENERGY_OBJ/BODY_ENERGY");
        ASSERT_GT(s.until([&] { return b.BS23 == S::T555; }, 1.1), 0);
        bool stayed = true;
        // Once false, stayed remains false, so a state that is left and regained still fails the
        // test. The watch ends on arrival.
        const double arrived = s.until([&] {
            stayed = stayed && b.BS23 == S::T555;
            return glm::length(b.transform().position() - b.target555->position()) < 0.5f;
        }, 1.5);
        EXPECT_TRUE(stayed) << "left the run for state " << static_cast<int>(b.BS23);
        EXPECT_GT(arrived, 0) << "never reached target555";
    }
}
