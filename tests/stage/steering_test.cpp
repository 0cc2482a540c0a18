/*
 * Flies a loaded stage with scripted touches and checks how the touch target, the plane and the
 * rig move, and how the finger changes the game speed, the hint and the energy display. Each test
 * builds its own world, queues pointer events by frame number, runs to chosen frames and reads the
 * state there. The target follows the finger within limits set from the rig, the plane chases the
 * target, and the rig takes a share of the plane's sideways place. Running only goes forward, so
 * the frames of a test are read in rising order.
 */
#include <gtest/gtest.h>

#include "stage/main_ctrl.h"
#include "stage/pc_ctrl_coordinate.h"
#include "stage/pp_ctrl.h"
#include "tests/game_world.h"

namespace {

using Kind = eng::InputEvent::Kind;
const eng::Vec2 kCentre{292, 600};

// The stage scene flown with a scripted finger; frame numbers count from the first frame after the load.
struct Steering {
    std::unique_ptr<eng::World> w;
    std::shared_ptr<eng::ScriptedInput> finger = std::make_shared<eng::ScriptedInput>();
    MAIN_CTRL* rig = nullptr;
    PP_CTRL* ctrl = nullptr;

    explicit Steering(const std::string& name, float rigSpeed) : w(gametest::makeWorld(name)) {
        w->setInputSource(finger);
        EXPECT_TRUE(w->loadSceneNow("A_STAGE_7"));
        rig = gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL");
        ctrl = gametest::componentOn<PP_CTRL>(*w, "PLAYER_CTRL");
        // Set after the load, so that it replaces the speed the scene gave the rig.
        rig->Speed = rigSpeed;
    }
    void at(std::uint64_t frame, Kind kind, eng::Vec2 pos = kCentre) { finger->add(frame, {kind, pos, eng::Key::Space}); }
    void runTo(std::uint64_t frame) {
        while (w->time().frame < frame) w->frame(gametest::kFrame);
    }
    eng::Vec3 target() const { return ctrl->transform().position(); }
    // Measured from the rig, because the target's own z grows as the rig flies on.
    float ahead() const { return target().z - rig->transform().position().z; }
    eng::SceneObject& hint() const { return *ctrl->NO_TOUCH_BUTTON; }
};

}  // namespace

TEST(Steering, ThePressFrameMovesTheTargetBackByAFifthOfTheRigStep) {
    Steering s("steer_press", 6);
    s.at(3, Kind::PointerDown);
    s.runTo(2);
    const float before = s.target().z;
    s.runTo(3);
    EXPECT_NEAR(s.target().z - before, -0.2f * 6 * gametest::kFrame, 1e-5f);
}

TEST(Steering, HoldingStillKeepsTheTargetAtItsPlaceAheadOfTheRig) {
    Steering s("steer_hold", 6);
    s.at(3, Kind::PointerDown);
    // The press in frame 3 itself moves the target back, so the distance to hold is first read one
    // frame later.
    s.runTo(4);
    const float ahead = s.ahead();
    s.runTo(64);
    EXPECT_NEAR(s.ahead(), ahead, 1e-3f);
    EXPECT_GT(s.rig->transform().position().z, 6.0f);  // a second of flight
}

TEST(Steering, DraggingFarStopsTheTargetAtItsLimits) {
    struct Case {
        const char* what;
        eng::Vec2 to;
        float x, ahead;
    };
    // The rig stands still here, so the press gives no step back (-0.2 * 0) and the sideways drags
    // leave the target 0 ahead. The vertical drags keep the finger's x at 292, where the press
    // was, so x stays 0.
    const Case cases[] = {
        {"right", {50000, 600}, 6.2f, 0},
        {"left", {-50000, 600}, -6.2f, 0},
        {"up the screen", {292, -50000}, 0, 22},
        {"down the screen", {292, 50000}, 0, -0.4f},
    };
    for (const Case& c : cases) {
        Steering s("steer_limits", 0);
        s.at(3, Kind::PointerDown);
        s.at(4, Kind::PointerMove, c.to);
        s.runTo(40);
        EXPECT_NEAR(s.target().x, c.x, 1e-4f) << c.what;
        EXPECT_NEAR(s.ahead(), c.ahead, 1e-4f) << c.what;
    }
}

TEST(Steering, TheRigFollowsAQuarterOfThePlanesSidewaysPlace) {
    Steering s("steer_rig_x", 3);
    s.at(3, Kind::PointerDown);
    s.at(4, Kind::PointerMove, {50000, 600});
    s.runTo(120);
    EXPECT_NEAR(gametest::componentOn<PC_CTRL_COORDINATE>(*s.w, "PLAYER_PLANE")->transform().position().x, 6.2f, 1e-4f);
    // A quarter of the plane's 6.2 is 1.55; the long run gives the plane time to reach the limit
    // and the rig time to follow it.
    EXPECT_NEAR(s.rig->transform().position().x, 1.55f, 1e-4f);
}

TEST(Steering, APlaneWithoutChaseSpeedStaysWhereItIs) {
    Steering s("steer_frozen", 3);
    gametest::componentOn<PC_CTRL_COORDINATE>(*s.w, "PLAYER_PLANE")->Speed = 0;
    s.at(3, Kind::PointerDown);
    s.at(4, Kind::PointerMove, {500, 100});
    s.runTo(60);
    // Compared exactly: neither the dragged target nor the rig's flight at speed 3 may carry the
    // plane along.
    EXPECT_EQ(s.w->find("PLAYER_PLANE")->transform().position(), eng::Vec3(0, 0, 0));
}

TEST(Steering, LiftingTheFingerSlowsTheGameAndShowsTheHintUntilTheNextTouch) {
    struct Case {
        float down, up;
    };
    // The second pair shares no value with the first at the same place, so a speed fixed in the
    // code instead of read from the two fields would fail.
    for (const Case c : {Case{1, 0.1f}, Case{3, 1}}) {
        Steering s("steer_slow", 1);
        s.ctrl->TIME_SPEED = c.down;
        s.ctrl->TIME_SPEED_STOP = c.up;
        s.at(3, Kind::PointerDown);
        s.at(80, Kind::PointerUp);
        s.at(90, Kind::PointerDown);
        s.runTo(3);
        EXPECT_EQ(s.w->time().timeScale, c.down);
        EXPECT_TRUE(s.hint().activeSelf());  // hidden only 0.2 s after the press
        s.runTo(79);
        EXPECT_FALSE(s.hint().activeSelf());
        s.runTo(80);
        EXPECT_EQ(s.w->time().timeScale, c.up);
        EXPECT_TRUE(s.hint().activeSelf());
        s.runTo(90);
        EXPECT_EQ(s.w->time().timeScale, c.down);
    }
}

TEST(Steering, AQuickTapLeavesTheHintShowingWhileTheFingerIsUp) {
    Steering s("steer_tap", 1);
    s.at(3, Kind::PointerDown);
    // Two frames after the press, so the 0.2 s hide delay is still running when the finger lifts;
    // it must not hide the hint later on.
    s.at(5, Kind::PointerUp);
    s.runTo(200);  // well past the hide delay, in slow motion
    EXPECT_TRUE(s.hint().activeSelf());
    EXPECT_FLOAT_EQ(s.w->time().timeScale, 0.1f);
}

namespace {
// Stands in for the plane's energy display, which is reached by type name.
struct EnergyDisplay : eng::Component {
    // Counts starts of the sequence across all instances, and outlives a test, so the test sets it
    // back to 0.
    static inline int shown = 0;
    eng::Sequence Paten3() {
        ++shown;
        co_return;
    }
    static void describe(eng::TypeBuilder<EnergyDisplay>& t) { t.sequence("Paten3", &EnergyDisplay::Paten3); }
};
}  // namespace

TEST(Steering, EnergyOfTheSpawnedPlaneShowsAfterStartAndOnEveryRelease) {
    Steering s("steer_energy", 1);
    // The type has to be registered under this name before the component can be looked up and
    // added below.
    s.w->registry().add<EnergyDisplay>("PP_ENERGY");
    EnergyDisplay::shown = 0;
    eng::SceneObject& plane = s.w->createObject("PLAYER_PLANE_0(Clone)", s.w->find("PLAYER_PLANE"));
    plane.addComponent(*s.w->registry().find("PP_ENERGY"));
    s.at(30, Kind::PointerDown);
    s.at(40, Kind::PointerUp);
    s.runTo(11);
    EXPECT_EQ(EnergyDisplay::shown, 0);
    s.runTo(13);  // 0.2 s after start
    EXPECT_EQ(EnergyDisplay::shown, 1);
    EXPECT_EQ(s.ctrl->PP_ENERGY_BAR.get(), &plane);
    s.runTo(40);
    // One showing after the start and one for the release in frame 40; the press in frame 30 adds
    // none.
    EXPECT_EQ(EnergyDisplay::shown, 2);
}
