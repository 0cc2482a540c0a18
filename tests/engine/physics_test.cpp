#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/engine/probe.h"

using probe::journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

eng::SceneObject& body(eng::World& w, const std::string& name, const std::string& tag, eng::Vec3 at,
                       eng::Collider::Shape shape = eng::Collider::Shape::Box) {
    auto& o = w.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<eng::Collider>().shape = shape;
    o.addComponent<Probe>().label = name;
    return o;
}

}  // namespace

TEST(Triggers, EntryAndExitReachBothSidesNamingTheOther) {
    auto w = probe::makeWorld("triggers_both");
    auto& bullet = body(*w, "bullet", "PP_MISSLE", {0, 0, -3});
    auto& enemy = body(*w, "enemy", "ENEMY_PLANE", {0, 0, 0});
    w->frame(0.02f);
    journal().clear();
    bullet.transform().setPosition({0, 0, -0.5f});
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("bullet.enter"), (Lines{"bullet.enter:enemy"}));
    EXPECT_EQ(probe::linesOf("enemy.enter"), (Lines{"enemy.enter:bullet"}));
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("bullet.enter").size(), 1u);  // a lasting overlap is one entry
    bullet.transform().setPosition({0, 0, 5});
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("enemy.exit"), (Lines{"enemy.exit:bullet"}));
    (void)enemy;
}

TEST(Triggers, PriorityThenAgeDecidesWhoHearsFirst) {
    auto w = probe::makeWorld("triggers_order");
    auto& older = body(*w, "older", "ENEMY_PLANE", {0, 0, 0});
    auto& newer = body(*w, "newer", "PP_MISSLE", {0, 0, 0.2f});
    journal().clear();
    w->frame(0.02f);
    auto enters = [] {
        Lines out;
        for (auto& l : journal())
            if (l.find(".enter") != std::string::npos) out.push_back(l);
        return out;
    };
    EXPECT_EQ(enters(), (Lines{"older.enter:newer", "newer.enter:older"}));
    newer.getComponent<eng::Collider>()->eventPriority = 1;
    newer.setActive(false);
    w->frame(0.02f);
    newer.setActive(true);
    journal().clear();
    w->frame(0.02f);
    EXPECT_EQ(enters(), (Lines{"newer.enter:older", "older.enter:newer"}));
    (void)older;
}

TEST(Triggers, DeactivatedOrDisabledSideEndsTheContactForTheLiveSide) {
    auto w = probe::makeWorld("triggers_off");
    auto& a = body(*w, "a", "ENEMY_PLANE", {0, 0, 0});
    auto& b = body(*w, "b", "PP_MISSLE", {0, 0, 0});
    w->frame(0.02f);
    journal().clear();
    b.setActive(false);
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("a.exit"), (Lines{"a.exit:b"}));
    EXPECT_TRUE(probe::linesOf("b.exit").empty());  // an inactive object hears nothing
    b.setActive(true);
    journal().clear();
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("a.enter"), (Lines{"a.enter:b"}));
    a.getComponent<eng::Collider>()->setEnabled(false);
    journal().clear();
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("b.exit"), (Lines{"b.exit:a"}));
}

TEST(Triggers, PooledObjectSwitchedOffAndOnWithinAFrameGetsExitAndFreshEntry) {
    auto w = probe::makeWorld("triggers_pool");
    auto& target = body(*w, "target", "ENEMY_PLANE", {0, 0, 0});
    auto& shot = body(*w, "shot", "PP_MISSLE", {0, 0, 0});
    w->frame(0.02f);
    journal().clear();
    shot.setActive(false);  // back to the pool and out again before the next step
    shot.setActive(true);
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("target.exit"), (Lines{"target.exit:shot"}));
    EXPECT_EQ(probe::linesOf("target.enter"), (Lines{"target.enter:shot"}));
    (void)target;
}

TEST(Triggers, ShapesFollowScaleAndRotation) {
    auto w = probe::makeWorld("triggers_shapes");
    auto& wide = w->createObject("wide");
    wide.addComponent<eng::Collider>();
    wide.transform().setLocalScale({10, 1, 1});
    auto& ball = w->createObject("ball");
    auto& s = ball.addComponent<eng::Collider>();
    s.shape = eng::Collider::Shape::Sphere;
    s.radius = 0.5f;
    ball.transform().setPosition({4.8f, 0, 0});
    EXPECT_TRUE(eng::Physics::overlap(*wide.getComponent<eng::Collider>(), s));
    wide.transform().setLocalEulerAngles({0, 90, 0});  // the long side now runs along z
    EXPECT_FALSE(eng::Physics::overlap(*wide.getComponent<eng::Collider>(), s));
    ball.transform().setPosition({0, 0, 4.8f});
    EXPECT_TRUE(eng::Physics::overlap(*wide.getComponent<eng::Collider>(), s));
}

TEST(Triggers, SweepFindsExactlyTheAllPairsOverlaps) {
    auto w = probe::makeWorld("triggers_sweep");
    eng::Random rng(7);
    std::vector<eng::Collider*> cols;
    for (int i = 0; i < 400; ++i) {
        auto& o = w->createObject("c" + std::to_string(i));
        auto& c = o.addComponent<eng::Collider>();
        c.shape = i % 3 == 0 ? eng::Collider::Shape::Sphere : eng::Collider::Shape::Box;
        o.transform().setPosition({rng.range(-10.f, 10.f), rng.range(-2.f, 2.f), rng.range(0.f, 60.f)});
        o.transform().setLocalEulerAngles({rng.range(0.f, 360.f), rng.range(0.f, 360.f), 0});
        cols.push_back(&c);
    }
    auto norm = [](std::vector<std::pair<eng::Collider*, eng::Collider*>> v) {
        std::set<std::pair<eng::Collider*, eng::Collider*>> s;
        for (auto [a, b] : v) s.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
        return s;
    };
    auto expected = norm(eng::Physics::overlapsAllPairs(cols));
    EXPECT_GT(expected.size(), 10u);
    EXPECT_EQ(norm(eng::Physics::overlapsSweep(cols)), expected);
}

TEST(Raycast, FirstHitAlongTheRayRespectsDistanceAndLayerMask) {
    auto w = probe::makeWorld("raycast");
    auto& near = body(*w, "near", "MAP_STAGE", {0, 0, 5});
    auto& far = body(*w, "far", "MAP_STAGE", {0, 0, 10}, eng::Collider::Shape::Sphere);
    near.setLayer(3);
    const eng::Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto hit = w->raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4);
    hit = w->raycast(ray, 100, ~(1u << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &far);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4);
    EXPECT_FALSE(w->raycast(ray, 4.0f));
    EXPECT_FALSE(w->raycast({{0, 0, 0}, {0, 1, 0}}, 100));
}

TEST(Raycast, FromTheCameraThroughAPixelAndPointerTapOnTheObjectPressed) {
    auto w = probe::makeWorld("raycast_camera");
    auto& cam = w->createObject("Main Camera");
    cam.addComponent<eng::Camera>();
    auto& button = body(*w, "button", "Untagged", {0, 0, 10});
    auto input = std::make_shared<eng::ScriptedInput>();
    using K = eng::InputEvent::Kind;
    const eng::Vec2 centre(292, 600), corner(5, 5);
    input->add(2, {K::PointerDown, centre});
    input->add(3, {K::PointerUp, centre});
    input->add(4, {K::PointerDown, centre});
    input->add(5, {K::PointerMove, corner});
    input->add(6, {K::PointerUp, corner});
    w->setInputSource(input);
    auto hit = w->raycastFromScreen(centre, 1111);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &button);
    EXPECT_FALSE(w->raycastFromScreen(corner, 1111));
    for (int i = 0; i < 7; ++i) w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("button.down").size(), 2u);
    EXPECT_EQ(probe::linesOf("button.tap").size(), 1u);  // the second press slid off before release
    EXPECT_EQ(probe::linesOf("button.leave").size(), 2u);
}

TEST(Triggers, EveryComponentOfASideHearsTheContactEvenAfterOneSwitchesTheObjectOff) {
    struct HidesItself : eng::Component {
        void onTriggerEnter(eng::SceneObject&) override { object().setActive(false); }
    };
    auto w = probe::makeWorld("triggers_hide_self");
    auto& target = body(*w, "target", "ENEMY_PLANE", {0, 0, 0});
    auto& shot = w->createObject("shot");
    shot.addComponent<eng::Collider>();
    shot.addComponent<HidesItself>();
    shot.addComponent<Probe>().label = "addon";
    journal().clear();
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("addon.enter"), (Lines{"addon.enter:target"}));
    EXPECT_FALSE(shot.activeSelf());
    (void)target;
}

TEST(Triggers, APartnerThatGoesAwayGivesTheOtherSideOneExitHoweverItGoes) {
    struct Case {
        const char* name;
        void (*leave)(eng::World&, eng::SceneObject&);
        bool bulletStaysLive;  // only its collider went: the rest of it hears the exit too
    };
    const Case cases[] = {
        {"deactivated", [](eng::World&, eng::SceneObject& o) { o.setActive(false); }, false},
        {"collider disabled", [](eng::World&, eng::SceneObject& o) { o.getComponent<eng::Collider>()->setEnabled(false); }, true},
        {"destroyed", [](eng::World& w, eng::SceneObject& o) { w.destroy(o); }, false},
        {"collider destroyed", [](eng::World& w, eng::SceneObject& o) { w.destroy(*o.getComponent<eng::Collider>()); }, true},
        {"parent destroyed", [](eng::World& w, eng::SceneObject& o) { w.destroy(*o.parent()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = probe::makeWorld("triggers_leave");
        body(*w, "inside", "ENEMY_PLANE", {0, 0, 0});
        auto& holder = w->createObject("holder");
        auto& bullet = body(*w, "bullet", "PP_MISSLE", {0, 0, 0.2f});
        bullet.setParent(&holder);
        w->frame(0.02f);
        ASSERT_EQ(probe::linesOf("inside.enter"), (Lines{"inside.enter:bullet"}));
        c.leave(*w, bullet);
        w->frame(0.02f);
        w->frame(0.02f);
        EXPECT_EQ(probe::linesOf("inside.exit"), (Lines{"inside.exit:bullet"}));
        EXPECT_EQ(probe::linesOf("bullet.exit"), c.bulletStaysLive ? Lines{"bullet.exit:inside"} : Lines{});
    }
}
