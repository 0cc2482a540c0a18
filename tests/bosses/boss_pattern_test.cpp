/*
 * Checks the building blocks that bosses share: the watch that waits for parts to fall, the
 * turning and chasing movements, the attack cycle and the chain of explosions. The watch is tried
 * on BOSS_43 and BOSS_11 in their test scenes, the rest on bare objects or a small component
 * defined here. Timing is counted in frames of a sixtieth of a second, and many checks stand one
 * frame before and one frame after an event.
 */
#include "bosses/boss_pattern.h"

#include "bosses/boss_11.h"
#include "bosses/boss_43.h"
#include "tests/bosses/boss_scene.h"

using bosstest::BossScene;

namespace {
// With a test each second after that, the tests fall on frames 1, 61, 121 and so on; the frame
// counts below are built on this.
constexpr int kStartFrame = 1;  // the boss starts in the first frame and tests at once
}

TEST(BossWatch, PartsFallenWithinOnePeriodChangeThePhaseOnceAtTheNextTest) {
    BossScene s("boss_watch_next_test", "BOSS_T_43");
    auto& b = s.boss<BOSS_43>("BOSS_43");
    s.frames(10);
    // The parts fall at frames 10 and 40, both between the tests of frames 1 and 61, so a single
    // test finds all three gone.
    s.destroy("BOSS_43/WP1");
    s.frames(30);
    s.destroy("BOSS_43/WP2");
    s.destroy("BOSS_43/WP3");
    s.frames(60 - 40);  // t = 1.0 s: the test of 1 s after the start is one frame away
    EXPECT_FALSE(s.active("BOSS_43/WP4"));
    EXPECT_TRUE(b.sequenceRunning("Paten1"));

    s.frames(1);
    EXPECT_TRUE(s.active("BOSS_43/WP4") && s.active("BOSS_43/WP5") && s.active("BOSS_43/WP6"));
    EXPECT_FALSE(s.active("BOSS_43/WP7"));
    EXPECT_FALSE(b.sequenceRunning("Paten1"));
    EXPECT_TRUE(b.sequenceRunning("Paten2"));

    // Several more tests pass while WP4 to WP6 stand, so the one change must not carry the boss
    // any further.
    s.seconds(5);
    EXPECT_TRUE(b.sequenceRunning("Paten2"));
    EXPECT_FALSE(b.sequenceRunning("Paten3"));
    EXPECT_FALSE(s.active("BOSS_43/WP7"));
}

TEST(BossWatch, LaterPhasesWhosePartsAreGoneFollowInTheSameFrame) {
    BossScene s("boss_watch_same_frame", "BOSS_T_43");
    auto& b = s.boss<BOSS_43>("BOSS_43");
    s.frames(kStartFrame);
    // Takes the parts of the later phases too, WP4 to WP9, before their phases have shown them.
    for (int i = 1; i <= 9; ++i) s.destroy("BOSS_43/WP" + std::to_string(i));
    s.frames(59);
    EXPECT_FALSE(s.active("BOSS_43/BOSS_COIN"));

    s.frames(1);  // the test of 1 s: all three phases pass, the finale begins
    EXPECT_TRUE(b.sequenceRunning("Paten4"));
    for (const char* name : {"Paten1", "Paten2", "Paten3"}) EXPECT_FALSE(b.sequenceRunning(name)) << name;
    EXPECT_TRUE(s.active("BOSS_43/BOSS_COIN"));
    EXPECT_FALSE(s.active("MISSION_CL"));

    s.seconds(2);
    EXPECT_TRUE(s.active("MISSION_CL"));
}

TEST(BossWatch, AnInactivePartStandsUntilItIsDestroyed) {
    BossScene s("boss_watch_inactive", "BOSS_T_43");
    s.frames(kStartFrame);
    // Inactive but not destroyed: the watch goes by whether the object still exists, not by
    // whether it is shown.
    s.obj("BOSS_43/WP3")->setActive(false);
    s.destroy("BOSS_43/WP1");
    s.destroy("BOSS_43/WP2");
    s.seconds(5);
    EXPECT_FALSE(s.active("BOSS_43/WP4"));

    s.destroy("BOSS_43/WP3");
    // A full second holds one test wherever in the period the part fell.
    s.seconds(1);
    EXPECT_TRUE(s.active("BOSS_43/WP4"));
}

TEST(BossWatch, AnEmptySlotCountsAsFallenFromTheStart) {
    // BOSS_11's scene leaves WP2 unset.
    BossScene s("boss_watch_empty_slot", "BOSS_T_11");
    auto& b = s.boss<BOSS_11>("BOSS_11");
    s.frames(kStartFrame);
    s.destroy("BOSS_11/WP1");
    s.destroy("BOSS_11/WP3");
    // Reaches frame 61. WP1 and WP3 are enough, as the unset WP2 never holds the phase back.
    s.seconds(1);
    EXPECT_TRUE(b.sequenceRunning("Paten2"));
    EXPECT_FALSE(s.active("BOSS_11/WP4") || s.active("BOSS_11/WP5") || s.active("BOSS_11/WP6"));
    s.seconds(1);
    EXPECT_TRUE(s.active("MISSION_CL"));
}

TEST(BossWatch, PausingFreezesTheWatchAndTheFinaleWaits) {
    BossScene s("boss_watch_pause", "BOSS_T_43");
    s.frames(30);
    for (int i = 1; i <= 9; ++i) s.destroy("BOSS_43/WP" + std::to_string(i));
    // Stops game time 30 frames in. The 600 frames that follow advance nothing, so the watch's
    // second is still half full afterwards.
    s.w->time().timeScale = 0;
    s.seconds(10);
    EXPECT_FALSE(s.active("BOSS_43/BOSS_COIN"));

    s.w->time().timeScale = 1;
    // 30 frames before the pause and 31 after it make 61, the frame of the next test.
    s.frames(31);
    EXPECT_TRUE(s.active("BOSS_43/BOSS_COIN"));
    // Half of the finale's two seconds; the second pause falls into its wait.
    s.seconds(1);
    s.w->time().timeScale = 0;
    s.seconds(10);
    EXPECT_FALSE(s.active("MISSION_CL"));

    s.w->time().timeScale = 1;
    // The second still owed, plus three frames of slack.
    s.seconds(1.05);
    EXPECT_TRUE(s.active("MISSION_CL"));
}

// ---- movement routines

TEST(BossTurnUntil, TurnsFromZeroThroughTheNegativeDirectionAndStopsJustBelowTheLimit) {
    struct Case {
        float limit;
        float omega;
    };
    // The steps are 1.8, 0.9 and 8 degrees; the last case shows that a coarse step does not jump
    // past the limit unnoticed. 2000 steps are 40 s, far more than any of the turns needs.
    for (Case c : {Case{180, 90}, Case{270, 45}, Case{180, 400}}) {
        auto w = gametest::makeWorld("boss_turn_until");
        eng::SceneObject& body = w->createObject("BODY");
        float turned = 0;
        for (int step = 0; step < 2000; ++step) {
            float before = body.transform().eulerAngles().y;
            // Axis 1 is y; the last argument is the length of one step in seconds.
            boss::turnUntil(body.transform(), 1, c.limit, c.omega, 0.02f);
            // Wrapping keeps the sum right across zero: going from 0 to 358.2 counts as 1.8
            // degrees, not -358.2.
            turned += eng::wrapDegrees(before - body.transform().eulerAngles().y);
        }
        float y = body.transform().eulerAngles().y;
        EXPECT_LT(y, c.limit) << c.limit;
        EXPECT_GE(y, c.limit - c.omega * 0.02f - 1e-3f) << c.limit;
        // Compares the distance travelled, not just the resting angle: an extra round would end at
        // the same y but add 360.
        EXPECT_NEAR(turned, 360 - y, 1e-2f) << "a single turn in the negative direction, limit " << c.limit;
    }
}

TEST(BossChase, StepsTowardTheMarkerAlongTheOwnAxesAndRestsOnIt) {
    auto w = gametest::makeWorld("boss_chase");
    eng::SceneObject& marker = w->createObject("MARKER");
    marker.transform().setPosition({0, 0, 10});
    eng::SceneObject& mover = w->createObject("BOSS");
    // 5 units per second for 0.02 s is a step of 0.1.
    boss::chase(mover.transform(), marker.transform(), 5, 0.02f);
    EXPECT_NEAR(mover.transform().position().z, 0.1f, 1e-5f);

    // A root turned by 90 degrees of yaw moves along its own z, which is world +x.
    mover.transform().setPosition({0, 0, 0});
    mover.transform().setEulerAngles({0, 90, 0});
    boss::chase(mover.transform(), marker.transform(), 5, 0.02f);
    EXPECT_NEAR(mover.transform().position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(mover.transform().position().z, 0.0f, 1e-5f);

    // Exactly on the marker there is no direction left to move in; the position must stay the same
    // to the last bit, without jitter.
    mover.transform().setPosition(marker.transform().position());
    boss::chase(mover.transform(), marker.transform(), 5, 0.02f);
    EXPECT_EQ(mover.transform().position(), marker.transform().position());
}

TEST(BossChase, MarkerIndexFollowsThePathOrderAndIgnoresOtherObjects) {
    auto w = gametest::makeWorld("boss_marker_index");
    eng::SceneObject& a = w->createObject("A");
    eng::SceneObject& b = w->createObject("B");
    eng::SceneObject& other = w->createObject("OTHER");
    eng::Ref<eng::Transform> t1(a.transform()), t2(b.transform()), unset;
    // An unset slot keeps its place in the path, so the second marker has index 2, not 1.
    EXPECT_EQ(boss::markerIndex(b, {t1, unset, t2}), 2);
    // A marker listed twice gives its first place.
    EXPECT_EQ(boss::markerIndex(a, {t1, t2, t1}), 0);
    EXPECT_EQ(boss::markerIndex(other, {t1, unset, t2}), -1);
}

// ---- attack cycle and finale explosions, on a small test boss

namespace {
// Counts its steps instead of firing, so a test can read how far a cycle has come. BOM1 and BOM2
// start unset.
struct BOSS_T_CYCLE : eng::Component {
    boss::Slot BOM1, BOM2;
    int shots = 0;
    int aims = 0;

    // startSequence, stopSequence and sequenceRunning take names, so the sequences are registered
    // under the names the tests use.
    static void describe(eng::TypeBuilder<BOSS_T_CYCLE>& t) {
        t.sequence("Paten1", &BOSS_T_CYCLE::Paten1).sequence("Paten2", &BOSS_T_CYCLE::Paten2).sequence("DEAD", &BOSS_T_CYCLE::DEAD);
    }
    // A last step without a wait: the next run begins in the same frame.
    eng::Sequence Paten2() {
        co_await boss::cycle(*this, "Paten2", boss::Step{[this] { ++aims; }, 1.0f}, boss::Step{[this] { ++shots; }, 0});
    }
    eng::Sequence Paten1() {
        co_await boss::cycle(*this, "Paten1", boss::Step{[this] { ++aims; }, 1.0f},
                             boss::Step{[this] { ++shots; }, 2.0f});
    }
    eng::Sequence DEAD() { co_await boss::explode(0.5f, BOM1, BOM2); }
};
}  // namespace

TEST(BossCycle, RunsItsStepsWithTheirWaitsAndStartsAgain) {
    auto w = gametest::makeWorld("boss_cycle");
    w->registry().add<BOSS_T_CYCLE>("BOSS_T_CYCLE");
    auto& b = w->createObject("BOSS").addComponent<BOSS_T_CYCLE>();
    gametest::frames(*w, 1);
    b.startSequence("Paten1");
    // The first step runs inside startSequence, before another frame passes.
    EXPECT_EQ(b.aims, 1);
    EXPECT_EQ(b.shots, 0);
    gametest::frames(*w, 60);
    EXPECT_EQ(b.shots, 1);
    gametest::frames(*w, 120);  // 3 s: one full cycle
    EXPECT_EQ(b.aims, 2);
    EXPECT_EQ(b.shots, 1);
    // 540 frames are 9 s: aims at 0, 3, 6 and 9 s make four, shots at 1, 4 and 7 s make three.
    gametest::frames(*w, 180 * 2);
    EXPECT_EQ(b.aims, 4);
    EXPECT_EQ(b.shots, 3);

    b.stopSequence("Paten1");
    gametest::frames(*w, 600);
    EXPECT_EQ(b.aims, 4);
}

TEST(BossCycle, ALastStepWithoutAWaitStartsTheNextRunInTheSameFrame) {
    auto w = gametest::makeWorld("boss_cycle_no_wait");
    w->registry().add<BOSS_T_CYCLE>("BOSS_T_CYCLE");
    auto& b = w->createObject("BOSS").addComponent<BOSS_T_CYCLE>();
    gametest::frames(*w, 1);
    b.startSequence("Paten2");
    gametest::frames(*w, 59);
    EXPECT_EQ(b.aims, 1);
    // Frame 60 ends the one-second wait: the shot is fired and, with no wait behind it, the next
    // aim follows at once.
    gametest::frames(*w, 1);
    EXPECT_EQ(b.shots, 1);
    EXPECT_EQ(b.aims, 2) << "no frame lost between runs";
}

TEST(BossPattern, EnablesABehaviourByItsRegisteredName) {
    auto w = gametest::makeWorld("boss_enable_named");
    eng::SceneObject& o = w->createObject("SPINNER");
    auto& c = o.addComponent<eng::Collider>();
    auto& a = o.addComponent<eng::Animator>();
    c.setEnabled(false);
    a.setEnabled(false);
    boss::enableNamed(boss::Slot(o), "Collider");
    EXPECT_TRUE(c.enabled());
    // The other disabled component on the same object stays off, so the name alone picks the
    // target.
    EXPECT_FALSE(a.enabled());
    boss::enableNamed(boss::Slot(), "Collider");  // an empty slot does nothing
}

TEST(BossFinale, ExplosionsShowOneAfterAnotherAndAnEmptyOneIsSkipped) {
    auto w = gametest::makeWorld("boss_explode");
    w->registry().add<BOSS_T_CYCLE>("BOSS_T_CYCLE");
    eng::SceneObject& root = w->createObject("BOSS");
    auto& b = root.addComponent<BOSS_T_CYCLE>();
    eng::SceneObject& bom2 = w->createObject("BOM2", &root);
    bom2.setActive(false);
    // BOM1 is left unset, so the chain starts with an empty slot.
    b.BOM2 = bom2;
    gametest::frames(*w, 1);
    b.startSequence("DEAD");
    gametest::frames(*w, 29);
    EXPECT_FALSE(bom2.activeSelf());
    // Frame 30 is 0.5 s: BOM2 shows after a single interval, even though nothing was shown for
    // BOM1.
    gametest::frames(*w, 1);
    EXPECT_TRUE(bom2.activeSelf());
    EXPECT_TRUE(b.sequenceRunning("DEAD"));
    // The sequence still runs when BOM2 appears and is over 0.5 s later, so code that awaits it
    // goes on after the last explosion has had its interval.
    gametest::frames(*w, 30);
    EXPECT_FALSE(b.sequenceRunning("DEAD"));
}
