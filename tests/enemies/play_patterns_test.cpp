/*
 * Plays the PLAY_ENEMIES scene and checks how path followers, spawners, an oscillator and an
 * ambusher move, switch on and come to rest. Each test builds its own Enemies fixture, which owns
 * a fresh world and finds objects by slash-separated path. Time passes only when a test asks for
 * frames, so waits add up within a test and each check describes the state after all frames played
 * so far. Delays are checked from both sides: once just before they end and once just after.
 */
#include <gtest/gtest.h>

#include "enemies/ep_002.h"
#include "enemies/ep_003.h"
#include "enemies/ep_ctrl.h"
#include "enemies/ep_wait.h"
#include "tests/game_world.h"

namespace {

struct Enemies {
    std::unique_ptr<eng::World> w;
    explicit Enemies(const std::string& name) : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow("PLAY_ENEMIES"));
    }
    // Matches the first path segment against the roots and hands the rest whole to findChild:
    // "GROUP_P/FOLLOWER/BODY" looks for "FOLLOWER/BODY" under GROUP_P. If two roots share a name,
    // the later one wins. The result is null when nothing matches, so callers that use it directly
    // need a path that exists in the scene.
    eng::SceneObject* any(const std::string& path) const {
        eng::SceneObject* found = nullptr;
        const auto slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (auto& r : w->roots())
            if (r->name() == root) found = r.get();
        if (found && slash != std::string::npos) found = found->findChild(path.substr(slash + 1));
        return found;
    }
    // Only moves START onto the spawner; frames must run afterwards before a reaction can be
    // checked.
    void startAt(const char* spawner) {
        any("START")->transform().setPosition(any(spawner)->transform().position());
    }
    // Adding 0.5 rounds to the nearest frame, so 0.45 s gives 27 frames even if the float product
    // falls just short of 27.
    void run(float seconds) { gametest::frames(*w, static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// The leg being flown, 0 when none.
int legOf(const EP_003& f) {
    const bool on[] = {f.target01_ON, f.target02_ON, f.target03_ON, f.target04_ON, f.target05_ON};
    for (int i = 0; i < 5; ++i)
        if (on[i]) return i + 1;
    return 0;
}

}  // namespace

TEST(PathFollower, FliesItsFiveLegsInOrderAndStopsAtTheLastWaypointMirroredOrNot) {
    struct Case {
        const char* group;
        float endX;
    };
    for (const Case c : {Case{"GROUP_P", -2}, Case{"GROUP_L", 12}}) {  // GROUP_L's spawner mirrors its frame
        SCOPED_TRACE(c.group);
        Enemies e(std::string("play_path_") + c.group);
        eng::SceneObject* followerObject = e.any(std::string(c.group) + "/FOLLOWER");
        EP_003* follower = followerObject->getComponent<EP_003>();
        std::vector<int> legs;
        // Four seconds of frames. Only changes of leg are recorded, so the list shows order, not
        // duration, and its closing 0 means no leg is on any more.
        for (int i = 0; i < 240; ++i) {
            gametest::frames(*e.w, 1);
            if (legs.empty() || legs.back() != legOf(*follower)) legs.push_back(legOf(*follower));
        }
        EXPECT_EQ(legs, (std::vector<int>{1, 2, 3, 4, 5, 0}));
        EXPECT_FALSE(follower->target05);
        const eng::Vec3 end = followerObject->transform().position();
        EXPECT_NEAR(end.x, c.endX, 0.35f);
        EXPECT_NEAR(end.z, 8, 0.35f);
        EXPECT_FALSE(followerObject->getComponent<eng::Animator>()->enabled());
        e.run(1);
        EXPECT_EQ(followerObject->transform().position(), end);
    }
}

TEST(PathFollower, TheFirstLegSnapsTheBodyOntoThePathEvenAtSpeedZero) {
    Enemies e("play_path_snap");
    EP_003* follower = e.any("GROUP_P/FOLLOWER")->getComponent<EP_003>();
    // Speed zero rules out travel, so the position checked below can only come from the snap.
    follower->target01_SPEED = 0;
    e.run(0.5f);
    EXPECT_EQ(e.any("GROUP_P/FOLLOWER")->transform().position(), eng::Vec3(0, 0, 0));
    EXPECT_EQ(legOf(*follower), 1);
    const eng::Vec3 facing = e.any("GROUP_P/FOLLOWER/BODY")->transform().forward();
    EXPECT_NEAR(glm::dot(facing, glm::normalize(eng::Vec3(2, 0, 2))), 1, 1e-4f);
}

TEST(Spawner, ActivatesItsGroupAfterItsDelayAndMirrorsOnlyAFindableCarrier) {
    Enemies e("play_spawner");
    gametest::frames(*e.w, 2);  // the first physics step
    EXPECT_TRUE(e.any("SP_L")->getComponent<EP_CTRL>()->on);
    EXPECT_NEAR(e.any("GROUP_L/FRAME")->transform().localEulerAngles().z, 180, 1e-3f);
    EXPECT_EQ(e.any("GROUP_P/FRAME")->transform().localEulerAngles(), eng::Vec3(0, 0, 0));

    e.startAt("SP_1");
    // 27 frames are too early and 6 more are enough, which places the delay between 0.45 s and
    // 0.55 s.
    e.run(0.45f);
    EXPECT_FALSE(e.any("GROUP_1")->activeSelf());
    e.run(0.1f);
    EXPECT_TRUE(e.any("GROUP_1")->activeSelf());

    // A mirroring spawner whose group holds no carrier still activates it.
    e.startAt("SP_N");
    e.run(0.25f);
    EXPECT_TRUE(e.any("GROUP_N")->activeSelf());
}

TEST(Spawner, HiddenGroupsWaitForTheStartVolume) {
    Enemies e("play_hide");
    gametest::frames(*e.w, 2);
    EXPECT_FALSE(e.any("HIDDEN")->activeSelf());
    e.startAt("HT");
    gametest::frames(*e.w, 2);
    EXPECT_TRUE(e.any("HIDDEN")->activeSelf());
}

TEST(Oscillator, MovesBackThenForwardAimingAtThePlaneAndStopsForGoodWhenItsGunIsLost) {
    Enemies e("play_osc");
    eng::Transform& body = e.any("OSC/OSC_BODY")->transform();
    EP_002* osc = e.any("OSC")->getComponent<EP_002>();
    e.run(1);
    EXPECT_NEAR(body.localPosition().z, -1, 0.03f);
    const eng::Transform& gun = e.any("OSC/OSC_GUN")->transform();
    const eng::Vec3 toPlane = glm::normalize(eng::Vec3(5, 0, 0) - gun.position());
    EXPECT_NEAR(glm::dot(gun.forward(), toPlane), 1, 1e-4f);

    e.run(12);  // 11 s back, then 2 s forward
    EXPECT_EQ(osc->ES, EP_STATE::DOWN);
    EXPECT_NEAR(body.localPosition().z, -11 + 2, 0.05f);

    e.w->destroy(*e.any("OSC/OSC_GUN"));
    gametest::frames(*e.w, 2);
    const eng::Vec3 stopped = body.localPosition();
    // Longer than the whole 11 s backward leg, so a pattern that had merely paused or turned would
    // show up as movement.
    e.run(12);
    EXPECT_EQ(body.localPosition(), stopped);
    EXPECT_FALSE(body.object().getComponent<eng::Animator>()->enabled());
    EXPECT_FALSE(osc->sequenceRunning("Paten1"));
}

TEST(Ambush, ArmsAfterItsWaitSpinsBrieflyAndRisesIntoPlace) {
    Enemies e("play_ambush");
    EP_WAIT* ambush = e.any("AMBUSH")->getComponent<EP_WAIT>();
    eng::Transform& body = e.any("AMBUSH/BODY")->transform();
    e.run(1.95f);
    EXPECT_FALSE(e.any("AMBUSH/HIT")->activeSelf());
    EXPECT_FALSE(e.any("AMBUSH/GUNS")->activeSelf());
    e.run(0.1f);
    EXPECT_TRUE(e.any("AMBUSH/HIT")->activeSelf());
    EXPECT_TRUE(e.any("AMBUSH/GUNS")->activeSelf());
    EXPECT_TRUE(ambush->ROTATE_ON);
    e.run(0.8f);
    EXPECT_FALSE(ambush->ROTATE_ON);
    EXPECT_FALSE(e.any("AMBUSH/SPIN")->activeSelf());

    // Ends 4.35 s after the start; the 0.15 s below brings it to 4.5 s, so the rise has to end
    // between the two.
    e.run(2.45f - 0.9f - 0.05f);  // about 2.4 s of rising
    EXPECT_LE(body.localPosition().y, -0.02f);
    e.run(0.15f);
    const float rested = body.localPosition().y;
    EXPECT_GT(rested, -0.02f);
    // Movement in steps need not land exactly on -0.02, so a small overshoot is allowed.
    EXPECT_LT(rested, -0.02f + 0.0081f);
    e.run(1);
    EXPECT_EQ(body.localPosition().y, rested);
}

TEST(Ambush, ReactivationStartsTheWaitAgain) {
    Enemies e("play_ambush_again");
    e.run(1.5f);
    e.any("AMBUSH")->setActive(false);
    gametest::frames(*e.w, 1);
    e.any("AMBUSH")->setActive(true);
    // 3.4 s have been played in all, so a wait that carried over from before the deactivation
    // would already have ended.
    e.run(1.9f);
    EXPECT_FALSE(e.any("AMBUSH/HIT")->activeSelf());
    e.run(0.15f);
    EXPECT_TRUE(e.any("AMBUSH/HIT")->activeSelf());
}
