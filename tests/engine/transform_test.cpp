/*
 * Checks the engine's rotations and object placement against results worked out by hand. The Euler
 * and blending tests call the maths functions directly, while the placement and look-at tests
 * build a small world and read transforms back without running a frame. Vectors are compared per
 * component through expectNear, with a looser tolerance where angles in degrees are read back.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

namespace {
void expectNear(const eng::Vec3& a, const eng::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerAnglesApplyRollThenPitchThenYawAndReadBackInRange) {
    struct Case {
        eng::Vec3 in, readBack;
    };
    // Angles read back between 0 and 360, so -10 returns as 350 and 450 as 90.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 450, 0}, {0, 90, 0}},    {{30, 200, 300}, {30, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        expectNear(eng::eulerFromQuat(eng::quatFromEuler(c.in)), c.readBack, 1e-2f);
    }
    // Yaw 90 turns forward (+z) to the right (+x); pitch 90 turns it down (-y): left-handed.
    expectNear(eng::quatFromEuler({0, 90, 0}) * eng::kForward, {1, 0, 0});
    expectNear(eng::quatFromEuler({90, 0, 0}) * eng::kForward, {0, -1, 0});
    // Order: roll is applied first, so a rolled-then-yawed right axis stays level in y only by yaw.
    const eng::Quat q = eng::quatFromEuler({0, 90, 90});
    // Roll 90 turns right (+x) up to +y, and yaw leaves that alone. Yaw first would give -z
    // instead.
    expectNear(q * eng::kRight, eng::quatFromEuler({0, 90, 0}) * (eng::quatFromEuler({0, 0, 90}) * eng::kRight));
}

TEST(Transform, WorldPlacementComposesThroughParents) {
    auto w = probe::makeWorld("transform_world");
    auto& parent = w->createObject("p");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = w->createObject("c", &parent);
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's scale makes the offset (0, 0, 2), its yaw turns that to (2, 0, 0), and its
    // position adds 10.
    expectNear(child.transform().position(), {12, 0, 0});
    child.transform().setPosition({10, 5, 0});
    // The way back: (10, 5, 0) less the parent's position is (0, 5, 0), which the yaw leaves alone
    // and the scale halves.
    expectNear(child.transform().localPosition(), {0, 2.5f, 0});
    child.transform().translate({0, 0, 1}, eng::Space::Self);  // own forward is world +x; scale does not stretch it
    expectNear(child.transform().position(), {11, 5, 0});
    child.transform().translate({0, 0, 1}, eng::Space::World);
    expectNear(child.transform().position(), {11, 5, 1});
}

TEST(Transform, LookAtPointsForwardWithWorldUp) {
    auto w = probe::makeWorld("transform_look");
    auto& o = w->createObject("o");
    o.transform().setPosition({0, 0, 0});
    o.transform().lookAt({5, 0, 5});
    expectNear(o.transform().forward(), glm::normalize(eng::Vec3(1, 0, 1)));
    expectNear(o.transform().up(), {0, 1, 0});
    EXPECT_NEAR(o.transform().eulerAngles().y, 45, 1e-3);
}

TEST(Transform, NlerpBlendsTheShortWayAndStaysNormalised) {
    const eng::Quat a = eng::quatFromEuler({0, 10, 0});
    // Blended without a sign flip, these two would meet at yaw 210 instead of 30.
    const eng::Quat b = -eng::quatFromEuler({0, 50, 0});  // same rotation, opposite sign
    const eng::Quat m = eng::nlerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(m), 1, 1e-6);
    EXPECT_NEAR(eng::eulerFromQuat(m).y, 30, 0.5);
}
