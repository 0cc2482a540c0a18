/*
 * Checks rotation conversions, world placement through parents, look-at, blending and the keeping
 * of world values. The earlier tests compare against results worked out by hand, within a
 * tolerance. The last one recomputes each world value from the local ones with the walked
 * functions and demands exact equality, before and after a change to the hierarchy. Tests that
 * need objects make their own world, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

namespace {
// The tolerance is absolute and applies to each component by itself, so it suits values of modest
// size; angles in degrees pass a wider one.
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
    // Angles read back from 0 up to 360, so -10 returns as 350 and 450 as 90. The pitches stay
    // well within 90 either way, because beyond that another triple describes the same rotation
    // and the read-back need not match the input.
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
    // In a quaternion product the right-hand factor acts first. Roll takes the right axis onto the
    // vertical, where yaw leaves it alone. In the other order yaw would take it onto the z axis,
    // where roll leaves it alone, so a swapped order fails here.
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
    // Scale acts first, then rotation, then translation: (0,0,1) becomes (0,0,2), yaw 90 makes it
    // (2,0,0), and adding the parent's 10 gives 12.
    expectNear(child.transform().position(), {12, 0, 0});
    child.transform().setPosition({10, 5, 0});
    // The same steps undone: (10,5,0) less the parent's position is (0,5,0), yaw leaves y alone,
    // and dividing by the scale of 2 gives 2.5.
    expectNear(child.transform().localPosition(), {0, 2.5f, 0});
    child.transform().translate({0, 0, 1}, eng::Space::Self);  // own forward is world +x; scale does not stretch it
    expectNear(child.transform().position(), {11, 5, 0});
    // World space ignores the object's own turn, so this step goes along z where the last one went
    // along x.
    child.transform().translate({0, 0, 1}, eng::Space::World);
    expectNear(child.transform().position(), {11, 5, 1});
}

TEST(Transform, LookAtPointsForwardWithWorldUp) {
    auto w = probe::makeWorld("transform_look");
    auto& o = w->createObject("o");
    o.transform().setPosition({0, 0, 0});
    // The argument is a point to face, not a direction; the two agree here only because the object
    // sits at the origin. Equal x and z give a yaw of 45.
    o.transform().lookAt({5, 0, 5});
    expectNear(o.transform().forward(), glm::normalize(eng::Vec3(1, 0, 1)));
    expectNear(o.transform().up(), {0, 1, 0});
    EXPECT_NEAR(o.transform().eulerAngles().y, 45, 1e-3);
}

TEST(Transform, NlerpBlendsTheShortWayAndStaysNormalised) {
    const eng::Quat a = eng::quatFromEuler({0, 10, 0});
    // The negated sign makes the dot product with a negative. A blend that did not flip one side
    // would come out near yaw 210 instead of 30.
    const eng::Quat b = -eng::quatFromEuler({0, 50, 0});  // same rotation, opposite sign
    const eng::Quat m = eng::nlerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(m), 1, 1e-6);
    EXPECT_NEAR(eng::eulerFromQuat(m).y, 30, 0.5);
}

namespace {
// The world placement walked up the parents every time, by the arithmetic the transform
// uses, so a kept value must equal it to the bit.
eng::Mat4 walkedMatrix(const eng::Transform& t) {
    eng::Mat4 local = glm::mat4_cast(t.localRotation());
    // Scaling the columns of the rotation matrix applies scale before rotation. The comparison is
    // exact, so the order of operations here must stay in step with the transform's own.
    local[0] *= t.localScale().x;
    local[1] *= t.localScale().y;
    local[2] *= t.localScale().z;
    local[3] = eng::Vec4(t.localPosition(), 1);
    return t.parent() ? walkedMatrix(*t.parent()) * local : local;
}
// The w of 1 lets the parent's translation take part. A root returns its local position untouched.
eng::Vec3 walkedPosition(const eng::Transform& t) {
    return t.parent() ? eng::Vec3(walkedMatrix(*t.parent()) * eng::Vec4(t.localPosition(), 1)) : t.localPosition();
}
// Rotations are combined apart from the matrix, whose columns carry scale. Each level below the
// root is normalised again, while a root's rotation is returned as it is, and exact equality
// depends on both.
eng::Quat walkedRotation(const eng::Transform& t) {
    return t.parent() ? glm::normalize(walkedRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
}  // namespace

// Positions, rotations and matrices asked for are kept; every way a transform or one above
// it can change must drop them, down the whole subtree and across a change of parent.
TEST(Transform, KeptWorldPlacementFollowsEveryChangeAboveIt) {
    struct Objects {
        eng::SceneObject *root, *mid, *leaf, *other;
    };
    // A plain function pointer takes only lambdas without captures, so the objects are passed in.
    struct Case {
        const char* name;
        void (*change)(Objects&);
    };
    // The changes touch each level, both above and at the objects checked. The two leaf moves
    // differ only in the flag given to setParent. The last case makes a chain four deep, and it
    // forms no loop because the leaf is not below the other branch.
    const Case cases[] = {
        {"root moved", [](Objects& o) { o.root->transform().setLocalPosition({3, -1, 2}); }},
        {"root placed in the world", [](Objects& o) { o.root->transform().setPosition({-4, 0, 9}); }},
        {"root turned", [](Objects& o) { o.root->transform().setLocalEulerAngles({10, 200, 5}); }},
        {"root rotated", [](Objects& o) { o.root->transform().rotate({0, 30, 0}, eng::Space::World); }},
        {"middle scaled", [](Objects& o) { o.mid->transform().setLocalScale({1, 3, 0.5f}); }},
        {"middle translated", [](Objects& o) { o.mid->transform().translate({1, 2, 3}, eng::Space::Self); }},
        {"middle placed in the world", [](Objects& o) { o.mid->transform().setPosition({7, 7, 7}); }},
        {"middle looks away", [](Objects& o) { o.mid->transform().lookAt({0, 5, -5}); }},
        {"middle turned in the world", [](Objects& o) { o.mid->transform().setRotation(eng::quatFromEuler({0, 0, 45})); }},
        {"leaf moved to the other branch", [](Objects& o) { o.leaf->setParent(o.other, true); }},
        {"leaf moved keeping its local placement", [](Objects& o) { o.leaf->setParent(o.other, false); }},
        {"middle made a root", [](Objects& o) { o.mid->setParent(nullptr, false); }},
        {"other branch moved under the leaf", [](Objects& o) { o.other->setParent(o.leaf, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one change from carrying over into the next.
        auto w = probe::makeWorld("transform_kept");
        Objects o;
        o.root = &w->createObject("root");
        o.mid = &w->createObject("mid", o.root);
        o.leaf = &w->createObject("leaf", o.mid);
        o.other = &w->createObject("other", o.root);
        o.root->transform().setLocalPosition({1, 2, 3});
        o.root->transform().setLocalEulerAngles({0, 90, 0});
        o.mid->transform().setLocalPosition({0, 0, 4});
        o.mid->transform().setLocalScale({2, 2, 2});
        o.mid->transform().setLocalEulerAngles({30, 0, 0});
        o.leaf->transform().setLocalPosition({0.5f, 0, 1});
        o.other->transform().setLocalPosition({-2, 0, 0});
        o.other->transform().setLocalEulerAngles({0, 0, 60});
        for (int pass = 0; pass < 2; ++pass) {  // before the change (fills what is kept), then after it
            // The first pass must read everything before this runs. Without those reads nothing
            // would be kept yet, and a change that failed to drop old values would go unnoticed.
            if (pass == 1) c.change(o);
            // All four objects are checked in every case, so those outside the changed branch must
            // stay right as well.
            for (eng::SceneObject* x : {o.root, o.mid, o.leaf, o.other}) {
                const eng::Transform& t = x->transform();
                EXPECT_EQ(t.localToWorld(), walkedMatrix(t)) << x->name();
                EXPECT_EQ(t.rotation(), walkedRotation(t)) << x->name();
                EXPECT_EQ(t.position(), walkedPosition(t)) << x->name();
            }
        }
    }
}
