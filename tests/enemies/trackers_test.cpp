// Trackers, movers and stage props, each on objects built in code in an
// otherwise empty world.
#include <gtest/gtest.h>

#include <cmath>

#include "data/ep_lv_manager.h"
#include "enemies/curve_line.h"
#include "enemies/stage_props.h"
#include "enemies/trackers.h"
#include "tests/object_bench.h"

namespace {

constexpr float kDt = gametest::kFrame;

using Bench = gametest::ObjectBench;

// A NaN in either vector makes the comparison false, so a broken position fails the check instead
// of passing it.
bool near(const eng::Vec3& a, const eng::Vec3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

// Quadratic curve by repeated interpolation: a point on each leg, then a point between those two.
// t = 0 gives p1 and t = 1 gives p3, while p2 only pulls the curve.
eng::Vec3 bezier(eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float t) {
    const eng::Vec3 a = p1 + (p2 - p1) * t, b = p2 + (p3 - p2) * t;
    return a + (b - a) * t;
}

}  // namespace

TEST(LineRender, PointCountFollowsTheSinglePrecisionStepAndBadCountsDrawNothing) {
    struct Case {
        float segments;
        size_t points;
        float lastT;  // negative: no points
    };
    // Ten steps of 0.1f add up to slightly more than 1 in single precision, so the point at t = 1
    // drops out and the last one is at 0.9. With 12 the end is still reached, which gives 13
    // points. Zero, negative and NaN counts must give no points, and a huge count stops at
    // kMaxPoints.
    const Case cases[] = {{10, 10, 0.9f}, {12, 13, 1.0f}, {1, 2, 1.0f}, {0, 0, -1}, {-3, 0, -1}, {NAN, 0, -1},
                          {1e9f, LINE_RENDER::kMaxPoints, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        Bench b("line_render");
        eng::SceneObject& plane = b.make("PLAYER_PLANE", {2, 5, 7});
        eng::SceneObject& p1 = b.make("P1"), &p2 = b.make("P2", {0, 2, 10}), &p3 = b.make("P3", {6, 3, 20});
        eng::SceneObject& o = b.make("LINE");
        auto& line = o.addComponent<eng::LineRenderer>();
        auto& lr = o.addComponent<LINE_RENDER>();
        lr.Point1 = p1.transform(), lr.Point2 = p2.transform(), lr.Point3 = p3.transform();
        lr.linerenderer = line;
        lr.vertexCount = c.segments;
        // Activation comes last, after all references are set.
        for (auto* x : {&plane, &p1, &p2, &p3, &o}) x->setActive(true);
        b.w->frame(kDt);
        // The first point lands under the player at once.
        EXPECT_TRUE(near(p1.transform().position(), {2, 0.1f, 7}));
        ASSERT_EQ(line.positions.size(), c.points);
        // The cases without points end here, because front() and back() need a non-empty list.
        if (c.lastT < 0) continue;
        const eng::Vec3 P1{2, 0.1f, 7}, P2{0, 2, 10}, P3{6, 3, 20};
        EXPECT_TRUE(near(line.positions.front(), P1));
        // A lastT of 0 marks the capped case, whose last point is not checked.
        if (c.lastT > 0) {
            EXPECT_TRUE(near(line.positions.back(), bezier(P1, P2, P3, c.lastT), 1e-3f));
        }
    }
}

TEST(RotateWait, ReversesAfterOneSecondThenEveryTwo) {
    Bench b("rotate_wait");
    eng::SceneObject& o = b.make("SPINNER");
    auto& r = o.addComponent<ROTATE_WAIT>();
    r.SPEED = 90, r.WAIT_1 = 1;
    o.setActive(true);
    std::vector<double> flips;
    float last = r.SPEED;
    float yawAtFirstFlip = 0;
    // 6.5 s leaves room for the reversals at 1, 3 and 5 s and stops before one at 7 s could occur.
    while (b.w->time().time < 6.5) {
        b.w->frame(kDt);
        // A reversal shows as a change of SPEED between two frames, so its time is known only to
        // the frame; the 0.1 s tolerance below covers that.
        if (r.SPEED != last) {
            flips.push_back(b.w->time().time);
            if (flips.size() == 1) yawAtFirstFlip = o.transform().eulerAngles().y;
        }
        last = r.SPEED;
    }
    ASSERT_EQ(flips.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(flips[i], 1 + 2.0 * i, 0.1) << i;
    EXPECT_NEAR(yawAtFirstFlip, 90, 4);  // one second forward before the first reversal
    // Three reversals of a positive speed leave it negative.
    EXPECT_LT(r.SPEED, 0);
}

TEST(Rotate, AllThreeAxesTurnInTheOrderXYZEachStep) {
    Bench b("rotate_xyz");
    eng::SceneObject& o = b.make("SPINNER");
    auto& r = o.addComponent<ROTATE>();
    r.SPEED = 2000, r.X = r.Y = r.Z = true;  // 40 degrees a step: the order shows
    o.setActive(true);
    b.w->frame(0.02f);  // exactly one physics step
    const float a = 2000 * 0.02f;
    eng::Transform ref(o);
    ref.rotate({a, 0, 0});
    ref.rotate({0, a, 0});
    ref.rotate({0, 0, a});
    const eng::Quat got = o.transform().rotation(), want = ref.rotation();
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-6f);
    eng::Transform other(o);  // another order lands elsewhere, so the order is what is seen
    other.rotate({0, 0, a});
    other.rotate({0, a, 0});
    other.rotate({a, 0, 0});
    EXPECT_LT(std::abs(glm::dot(got, other.rotation())), 0.999f);
}

TEST(Tracking, FollowsTheGroundPointDetachedAndGoesTheFrameAfterItsTarget) {
    struct Case {
        float speed;
        eng::Vec3 after;  // position after one frame
    };
    // Speed 0 must stay put, and 1e9 must stop on the ground point instead of shooting past it.
    // For 60 the listed position is only the start; the expected one is worked out in the loop.
    const Case cases[] = {{0, {1, 2, 3}}, {1e9f, {10, 0.1f, -4}}, {60, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Bench b("tracking");
        eng::SceneObject& holder = b.make("HOLDER", {1, 0, 0});
        eng::SceneObject& target = b.make("TARGET", {10, 7, -4});
        eng::SceneObject& o = b.make("FOLLOWER", {0, 2, 3}, &holder);
        // Under a holder at (1, 0, 0) this local offset puts the follower at (1, 2, 3) in the
        // world, and that position must survive the detachment.
        o.transform().setLocalPosition({0, 2, 3});
        auto& t = o.addComponent<TRACKING>();
        t.target = target.transform(), t.SPEED = c.speed;
        for (auto* x : {&holder, &target, &o}) x->setActive(true);
        b.w->frame(kDt);
        EXPECT_EQ(o.parent(), nullptr);
        // The target's x and z with the height fixed at 0.1, so its own height of 7 must be
        // ignored.
        const eng::Vec3 ground{10, 0.1f, -4};
        eng::Vec3 want = c.after;
        if (c.speed == 60) want = eng::Vec3{1, 2, 3} + glm::normalize(ground - eng::Vec3{1, 2, 3}) * (60 * kDt);
        EXPECT_TRUE(near(o.transform().position(), want, 1e-3f)) << o.transform().position().x;
    }
    Bench b("tracking_gone");
    eng::SceneObject& target = b.make("TARGET", {5, 0, 5});
    eng::SceneObject& o = b.make("FOLLOWER");
    o.addComponent<TRACKING>().target = target.transform();
    target.setActive(true), o.setActive(true);
    b.w->frame(kDt);
    // The Ref turns false once the object is freed, which lets the test ask about it afterwards;
    // the plain reference o could not be used for that.
    eng::Ref<eng::SceneObject> follower = o;
    b.w->destroy(target);
    b.w->frame(kDt);  // the target is freed at the end of this frame
    EXPECT_TRUE(follower);
    b.w->frame(kDt);  // it sees the target gone and goes
    EXPECT_FALSE(follower);
}

TEST(Random, KeepsAboutOneInFiveAndTheSameOnesForTheSameSeed) {
    // Builds a fresh world per call and seeds it before any object exists, so two calls with one
    // seed draw the same numbers in the same order.
    auto keep = [](std::uint64_t seed) {
        Bench b("random");
        b.w->random().seed(seed);
        std::vector<eng::Ref<eng::SceneObject>> all;
        for (int i = 0; i < 2000; ++i) {
            eng::SceneObject& o = b.make("PROP");
            o.addComponent<RANDOM>();
            o.setActive(true);
            all.emplace_back(o);
        }
        b.w->frame(kDt);
        std::vector<bool> kept;
        for (auto& o : all) kept.push_back(o->activeSelf());
        return kept;
    };
    const std::vector<bool> a = keep(7), again = keep(7);
    const long n = std::count(a.begin(), a.end(), true);
    // One in five of 2000 is 400. The standard deviation is about 18, so a margin of 60 is more
    // than three of them and still rules out a clearly different rate.
    EXPECT_NEAR(n, 400, 60);
    EXPECT_EQ(a, again);
}

TEST(Shadow, HiddenOnlyInTheListedStages) {
    // The pair "41" and "4" shows that the whole name has to match, not just its beginning.
    const std::pair<const char*, bool> cases[] = {{"8", false}, {"9", true}, {"41", false}, {"4", true}, {"", true}};
    for (auto [stage, visible] : cases) {
        SCOPED_TRACE(stage);
        Bench b("shadow");
        eng::SceneObject& mgr = b.make("STAGE");
        mgr.addComponent<EP_LV_MANAGER>();
        mgr.setActive(true);
        ASSERT_TRUE(EP_LV_MANAGER::instance);
        // Has to be set before SHADOW gets its first frame, since the result is read right after
        // that frame.
        EP_LV_MANAGER::instance->NOW_Stage_Scene = stage;
        eng::SceneObject& o = b.make("SHADOW");
        o.addComponent<SHADOW>();
        o.setActive(true);
        b.w->frame(kDt);
        EXPECT_EQ(o.activeSelf(), visible);
    }
}

TEST(Stage9, LowersEnemyCollidersWhileInsideAndRemovesEnemyMissiles) {
    Bench b("stage_9");
    // Spans z 8 to 12. Its height of 60 reaches 30 below the centre, so a collider lowered to -10
    // is still inside and does not count as having left.
    eng::SceneObject& volume = b.box("VOLUME", {0, 0, 10}, {10, 60, 4}, "Untagged");
    volume.addComponent<STAGE_9>();
    eng::SceneObject& enemy = b.make("ENEMY", {0, 0, 0});
    eng::SceneObject& hit = b.make("HIT", {0, 0, 0}, &enemy);
    hit.setTag("ENEMY_PLANE");
    hit.addComponent<eng::Collider>();
    hit.transform().setLocalPosition({0, 1, 0});
    eng::SceneObject& missile = b.box("SHOT", {0, 0, 10}, {0.2f, 0.2f, 0.2f}, "EP_MISSLE");
    for (auto* x : {&volume, &enemy, &hit, &missile}) x->setActive(true);
    eng::Ref<eng::SceneObject> shot = missile;
    std::vector<float> heights;
    for (int i = 0; i < 120; ++i) {
        // Carries the enemy from z = -5 to about 14.8, in through one face of the volume and out
        // through the other.
        enemy.transform().setPosition({0, 0, -5 + 20.0f * i / 120});
        b.w->frame(kDt);
        // The local height is recorded, so only what the volume does to the collider shows, not
        // the movement of its parent.
        heights.push_back(hit.transform().localPosition().y);
    }
    EXPECT_FALSE(shot);
    EXPECT_EQ(heights.front(), 1);
    // 1 - 11 = -10 is exact in floating point, so searching for the exact value works.
    EXPECT_NE(std::find(heights.begin(), heights.end(), -10.0f), heights.end()) << "11 below while inside";
    EXPECT_EQ(heights.back(), 1) << "back up by 11 on leaving";
}

TEST(Lookers, TurnTowardTheirTargetsOnlyWithASpeedAndTheRigTrackerAtOnce) {
    Bench b("lookers");
    b.make("PLAYER_PLANE", {10, 0, 0}).setActive(true);
    b.make("MAIN_CTRL", {0, 0, -10}).setActive(true);
    // Gets no speed, unlike TURNER below, and so must keep facing forward.
    eng::SceneObject& still = b.make("STILL");
    still.addComponent<EP_LOOKAT>();
    eng::SceneObject& turner = b.make("TURNER");
    turner.addComponent<EP_LOOKAT>().speed = 3;
    eng::SceneObject& own = b.make("OWN", {0, 0, 0});
    eng::SceneObject& mark = b.make("MARK", {0, 10, 10});
    auto& l2 = own.addComponent<LOOKAT2>();
    l2.PP = mark.transform(), l2.speed = 3;
    eng::SceneObject& rig = b.make("RIG_LOOK", {0, 0, 0});
    rig.addComponent<LOOKAT1>();
    eng::SceneObject& idle = b.make("IDLE");
    // Everything but LOOKAT_ON is set, so this object shows that MOVE_ON alone neither moves nor
    // turns it.
    auto& l3 = idle.addComponent<LOOKAT3>();
    l3.speed = 3, l3.EP_speed = 5, l3.MOVE_ON = true, l3.WAIT_1 = 0.5f;
    for (auto* x : {&still, &turner, &own, &mark, &rig, &idle}) x->setActive(true);
    b.run(3);
    EXPECT_TRUE(near(still.transform().forward(), eng::kForward));
    EXPECT_TRUE(near(turner.transform().forward(), {1, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(own.transform().forward(), glm::normalize(eng::Vec3{0, 1, 1}), 1e-2f)) << "its set target is kept";
    EXPECT_TRUE(near(rig.transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(near(idle.transform().position(), {0, 0, 0}));
    EXPECT_TRUE(near(idle.transform().forward(), eng::kForward)) << "LOOKAT_ON off in the scene: idle";
}

TEST(Lookat3, FliesForwardDuringTheFirstThreeBurstsOnly) {
    Bench b("lookat3");
    b.make("PLAYER_PLANE", {0, 0, 100}).setActive(true);
    eng::SceneObject& o = b.make("BURSTER");
    auto& l = o.addComponent<LOOKAT3>();
    l.speed = 5, l.EP_speed = 10, l.WAIT_1 = 0.5f, l.WAIT_2 = 0.5f, l.LOOKAT_ON = true, l.MOVE_ON = true;
    o.setActive(true);
    // Three rounds of 0.5 s wait and 0.5 s flight take 3 s, and each flight covers 5 units, which
    // makes 15.
    b.run(3.2f);  // three bursts of 0.5 s at 10 units per second
    EXPECT_NEAR(o.transform().position().z, 15, 0.6f);
    EXPECT_FALSE(l.MOVE_ON);
    // Long enough for two more rounds, which would add 10 units if the bursts went on.
    b.run(2);
    EXPECT_NEAR(o.transform().position().z, 15, 0.6f);
}

TEST(Movers, DriftBackwardAlongTheOwnAxisOrByAWorldVelocity) {
    Bench b("movers");
    eng::SceneObject& back = b.make("BACK");
    // Yawed by 90 degrees the object faces +x, so drifting backward leads to -x; a drift along the
    // world's z axis would fail.
    back.transform().setEulerAngles({0, 90, 0});
    back.addComponent<MOVE>();
    eng::SceneObject& drift = b.make("DRIFT");
    drift.addComponent<Movement>().movementVector = {1, -2, 3};
    back.setActive(true), drift.setActive(true);
    b.run(1);
    EXPECT_TRUE(near(back.transform().position(), {-11, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(drift.transform().position(), {1, -2, 3}, 1e-3f));
}

TEST(Raser, StretchesTheBeamToTheHitAndReadsAMissAsTheOrigin) {
    Bench b("raser");
    eng::SceneObject& wall = b.box("WALL", {0, 0, 20}, {10, 10, 2}, "Untagged");
    eng::SceneObject& beam = b.make("BEAM"), &marker = b.make("MARK", {5, 5, 5});
    // Starts at z = 1 and the wall's near face is at 20 - 1 = 19, hence the beam length of 18.
    eng::SceneObject& o = b.make("RASER", {0, 0, 1});
    auto& r = o.addComponent<RASER>();
    r.ScaleDistance = beam, r.RayResult = marker;
    for (auto* x : {&wall, &beam, &marker, &o}) x->setActive(true);
    b.w->frame(kDt);
    EXPECT_NEAR(beam.transform().localScale().z, 18, 1e-3f);
    EXPECT_TRUE(near(marker.transform().position(), {0, 0, 19}, 1e-3f));
    r.LAYERMASK = 0;  // the wall's layer is masked out
    b.w->frame(kDt);
    // A miss reads as distance 0 at point (0, 0, 0), so the beam shrinks to nothing and the marker
    // jumps to the world origin.
    EXPECT_EQ(beam.transform().localScale().z, 0);
    EXPECT_TRUE(near(marker.transform().position(), {0, 0, 0}));
}

TEST(CityNpc, ShowsThePanelOnlyWhileThePlayerIsInside) {
    Bench b("city_npc");
    eng::SceneObject& panel = b.make("PANEL");
    eng::SceneObject& npc = b.box("NPC", {0, 0, 0}, {4, 4, 4}, "Untagged");
    npc.addComponent<CITY_NPC>().pannel = panel;
    // Overlaps the NPC from the start under another tag, so a panel that reacted to just any
    // collider would open here.
    eng::SceneObject& stranger = b.box("STRANGER", {0, 0, 0}, {1, 1, 1}, "ENEMY_PLANE");
    eng::SceneObject& player = b.box("PLANE", {0, 0, 50}, {1, 1, 1}, "Player");
    for (auto* x : {&npc, &stranger, &player}) x->setActive(true);
    b.run(0.1f);
    EXPECT_FALSE(panel.activeSelf()) << "only the player opens it";
    player.transform().setPosition({0, 0, 1});
    // With physics steps of 0.02 s this gives about five of them to notice the overlap.
    b.run(0.1f);
    EXPECT_TRUE(panel.activeSelf());
    player.transform().setPosition({0, 0, 50});
    b.run(0.1f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST(LinePoint, FarPointKeepsPaceWithTheRigAndSwingsTowardThePlayer) {
    Bench b("line_point");
    eng::SceneObject& rig = b.make("MAIN_CTRL");
    rig.addComponent<MAIN_CTRL>().Speed = 2;
    eng::SceneObject& plane = b.make("PLAYER_PLANE", {4, 1, 0});
    // The offset parent makes it visible that POINTS is both detached and moved to the origin.
    eng::SceneObject& holder = b.make("HOLDER", {7, 7, 7});
    eng::SceneObject& lp = b.make("POINTS", {3, 3, 3}, &holder);
    eng::SceneObject& p1 = b.make("P1", {0, 0, 0}, &lp), &p2 = b.make("P2", {0, 0, 0}, &lp), &p3 = b.make("P3", {0, 0, 0}, &lp);
    auto& c = lp.addComponent<LINE_POINT>();
    c.Line_point_1 = p1.transform(), c.Line_point_2 = p2.transform(), c.Line_point_3 = p3.transform();
    for (auto* x : {&rig, &plane, &holder, &lp, &p1, &p2, &p3}) x->setActive(true);
    p1.transform().setLocalPosition({4, 0, 0});
    p3.transform().setLocalPosition({0, 3, 0});
    rig.getComponent<MAIN_CTRL>()->setEnabled(false);  // its speed is read, the rig stays
    b.w->frame(kDt);
    EXPECT_EQ(lp.parent(), nullptr);
    EXPECT_TRUE(near(lp.transform().position(), {0, 0, 0}));
    // The plane's position (4, 1, 0) plus 5 along z.
    EXPECT_TRUE(near(p2.transform().position(), {4, 1, 5}));
    EXPECT_NEAR(c.SPEED, 4, 1e-4f);
    EXPECT_NEAR(c.Line_point_3_SPEED, 16, 1e-4f);
    // In one frame the far point swings sideways at 16 units per second and advances at the rig's
    // speed of 2, while its height of 3 stays.
    EXPECT_TRUE(near(p3.transform().position(), {16 * kDt, 3, 2 * kDt}, 1e-4f));
    b.run(3);
    // Three seconds at 16 units per second would carry it far beyond 4, so this also shows that
    // the swing ends at the player's x.
    EXPECT_NEAR(p3.transform().position().x, 4, 1e-3f);
    // The extra kDt is the single frame played before the three seconds.
    EXPECT_NEAR(p3.transform().position().z, 2 * (3 + kDt), 1e-3f);
}
