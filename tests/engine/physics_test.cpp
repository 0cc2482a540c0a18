/*
 * Checks trigger contacts and raycasts by what objects are told and what the queries return. The
 * trigger cases place colliders in a small world, run a frame after each change, and compare the
 * lines that listeners wrote into one shared journal. Because every listener writes to that same
 * journal, a case clears it after its setup where earlier lines would confuse the result. One case
 * instead steps a separate physics object by hand and holds it against the plain all-pairs test
 * through long random churn. The raycast cases ask the world directly, and one also plays scripted
 * pointer input through frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "tests/engine/probe.h"

using probe::journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

// The probe's label is the object's name, so journal lines read "bullet.enter:enemy". The collider
// keeps its default size, and the distances in these tests rest on that being one unit across: a
// box centred at z 5 is hit at 4.5, a sphere at z 10 at 9.5. The world owns the object; the
// reference is good only while it lives.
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
    // Three units apart, the two unit boxes do not touch, so this frame settles the world without
    // a contact. Clearing the journal afterwards leaves only what the move causes.
    w->frame(0.02f);
    journal().clear();
    // Unit boxes meet when their centres are less than 1 apart on each axis; at 0.5 they overlap
    // by half.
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
    // With equal priorities the collider made first is told first, wherever the two stand.
    EXPECT_EQ(enters(), (Lines{"older.enter:newer", "newer.enter:older"}));
    // The higher priority now outweighs age. It shows only on a new entry, since a lasting contact
    // is not announced again, so the object is switched off for one frame to end the old contact.
    // The journal is cleared after that frame to drop the exit.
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
    // This time only the collider goes, and on the older side, while its object stays active: the
    // exit has to reach the partner whichever end of the pair drops out.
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
    // At both steps the two boxes overlap in the same place, so comparing overlaps alone would
    // find nothing new. The switch itself has to end the contact; without that, a reused shot that
    // comes out where it already touched its target would never report a hit.
    shot.setActive(false);  // back to the pool and out again before the next step
    shot.setActive(true);
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("target.exit"), (Lines{"target.exit:shot"}));
    EXPECT_EQ(probe::linesOf("target.enter"), (Lines{"target.enter:shot"}));
    (void)target;
}

// No frame runs here: overlap is asked straight after each transform change, so it has to work
// from the current scale and rotation and not from bounds kept since a step.
TEST(Triggers, ShapesFollowScaleAndRotation) {
    auto w = probe::makeWorld("triggers_shapes");
    auto& wide = w->createObject("wide");
    wide.addComponent<eng::Collider>();
    wide.transform().setLocalScale({10, 1, 1});
    auto& ball = w->createObject("ball");
    auto& s = ball.addComponent<eng::Collider>();
    s.shape = eng::Collider::Shape::Sphere;
    s.radius = 0.5f;
    // Scaled by 10, the box reaches x = 5, and the ball covers 4.3 to 5.3, so they touch. After
    // the quarter turn the box reaches only x = 0.5, and the ball is clear of it until it moves to
    // z = 4.8.
    ball.transform().setPosition({4.8f, 0, 0});
    EXPECT_TRUE(eng::Physics::overlap(*wide.getComponent<eng::Collider>(), s));
    wide.transform().setLocalEulerAngles({0, 90, 0});  // the long side now runs along z
    EXPECT_FALSE(eng::Physics::overlap(*wide.getComponent<eng::Collider>(), s));
    ball.transform().setPosition({0, 0, 4.8f});
    EXPECT_TRUE(eng::Physics::overlap(*wide.getComponent<eng::Collider>(), s));
}

// The step keeps state between steps (sweep order, cached bounds, slots, the contact table),
// so it is checked against the all-pairs test over many steps of churn on each layout: moves
// fast and slow, turns, rescaling, resizes, colliders leaving and coming back, new ones, children of
// moving parents, two colliders on one object. The events must also add up to the pairs.
TEST(Triggers, StepFindsExactlyTheAllPairsOverlapsOnEveryLayoutOverManySteps) {
    // One arrangement of colliders. A region axis of 0 puts all roots on one plane along it, which
    // takes away any ordering by position there. The scale shrinks sizes, child offsets and
    // movement together, so a crowded layout stays crowded as it moves.
    struct Layout {
        const char* name;
        int count;
        eng::Vec3 region;  // placed in [0, region) on each axis
        float scale;       // of the colliders
        int jumpOneIn = 40;  // a root jumps to a random place each step with this chance
    };
    const Layout layouts[] = {
        {"field", 300, {16, 2, 75}, 1},       // the play plane
        {"row at one z", 200, {200, 2, 0}, 1},  // nothing to sort by along z
        {"one cell", 300, {4, 0.3f, 4}, 0.15f},  // small and crowded: the sweep splits into bands
        {"cube", 250, {12, 12, 12}, 1},
        {"one point", 40, {0, 0, 0}, 1},       // everything touches everything
        {"teleporting field", 300, {16, 2, 75}, 1, 3},  // spawns and pool reuse: many far jumps a step
    };
    using Pair = std::pair<eng::Collider*, eng::Collider*>;
    // Puts each pair in pointer order, so (a, b) and (b, a) compare equal whichever side a method
    // names first. The set also swallows duplicates, which is why the number of pairs is checked
    // separately below.
    auto norm = [](auto&& v) {
        std::set<Pair> s;
        for (auto [a, b] : v) s.insert(a < b ? Pair(a, b) : Pair(b, a));
        return s;
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        auto w = probe::makeWorld("triggers_pairs");
        // Separate from the world's own physics. The world only holds the objects and never runs a
        // frame here, so the state under test changes through the explicit steps alone, and each
        // collider is adopted by this object as it is made.
        eng::Physics physics;
        // A fixed seed, started afresh for each layout, so a failure at a given step comes back on
        // the next run.
        eng::Random rng(11);
        auto at = [&] { return eng::Vec3(rng.range(0.f, l.region.x), rng.range(0.f, l.region.y), rng.range(0.f, l.region.z)); };
        std::vector<eng::Collider*> all;
        std::vector<eng::SceneObject*> roots;
        // Makes one collider of random shape and size. With a parent it sits close by in local
        // space; without one it is placed in the region and joins the roots, which the step loop
        // moves. Its collider goes into the full list either way, and the returned object can
        // serve as the next one's parent.
        auto make = [&](eng::SceneObject* parent) {
            auto& o = w->createObject("c", parent);
            auto& c = o.addComponent<eng::Collider>();
            physics.adopt(c);
            c.shape = rng.range(0, 3) == 0 ? eng::Collider::Shape::Sphere : eng::Collider::Shape::Box;
            c.size = eng::Vec3(rng.range(0.3f, 1.5f), rng.range(0.3f, 1.5f), rng.range(0.3f, 1.5f)) * l.scale;
            c.radius = rng.range(0.2f, 0.7f) * l.scale;
            if (parent) {
                o.transform().setLocalPosition(eng::Vec3(rng.range(-1.f, 1.f), 0, rng.range(-1.f, 1.f)) * l.scale);
            } else {
                o.transform().setPosition(at());
                if (rng.range(0, 2) == 0) o.transform().setLocalEulerAngles({0, rng.range(0.f, 360.f), 0});
                roots.push_back(&o);
            }
            all.push_back(&c);
            return &o;
        };
        std::vector<eng::SceneObject*> children;
        for (int i = 0; i < l.count; ++i) {
            eng::SceneObject* o = make(nullptr);
            if (i % 10 == 0) children.push_back(make(o));  // a child, moving with its parent
            // Every multiple of 30 is also a multiple of 10, so the last child is the one made on
            // the line above. That gives a chain of three: root, child, grandchild.
            if (i % 30 == 0) children.push_back(make(children.back()));  // and one on a child of it
            if (i % 15 == 0) {         // a second collider on the same object never pairs with the first
                auto& twin = o->addComponent<eng::Collider>();
                physics.adopt(twin);
                all.push_back(&twin);
            }
        }
        // One flag for each collider, by the same index as the full list; nonzero means it is left
        // out of the step. Whatever adds a collider later has to add a flag as well.
        std::vector<char> out(all.size(), 0);
        // The contacts that the events alone say are open, carried from step to step. Entries add
        // to it and exits take away, so one lost or repeated event shows up as a difference from
        // the true pairs.
        std::set<Pair> fromEvents;
        std::vector<eng::TriggerEvent> events;
        size_t pairsSeen = 0;
        for (int step = 0; step < 60; ++step) {
            for (size_t i = 0; i < roots.size(); ++i) {
                eng::Transform& t = roots[i]->transform();
                // Odd roots fly steadily along z and even ones drift by at most 0.1 on x and z, so
                // the order along an axis changes both quickly and slowly.
                if (i % 2) t.setPosition(t.position() + eng::Vec3(0, 0, 0.6f * l.scale));  // bullets
                else t.setPosition(t.position() + eng::Vec3(rng.range(-0.1f, 0.1f), 0, rng.range(-0.1f, 0.1f)) * l.scale);
                if (rng.range(0, l.jumpOneIn) == 0) t.setPosition(at());
                if (rng.range(0, 30) == 0) t.rotate({0, rng.range(0.f, 90.f), 0});
                if (rng.range(0, 60) == 0) t.setLocalScale(eng::Vec3(rng.range(0.5f, 2.f)));
                if (rng.range(0, 60) == 0) t.setRotation(eng::quatFromEuler({rng.range(0.f, 90.f), 0, 0}));
            }
            // Children move, turn and change parents on their own too: what a child's collider
            // keeps of its chain must never outlive a change anywhere up it.
            for (size_t i = 0; i < children.size(); ++i) {
                eng::Transform& t = children[i]->transform();
                if (rng.range(0, 8) == 0) t.setLocalPosition(t.localPosition() + eng::Vec3(0.05f, 0, -0.05f) * l.scale);
                if (rng.range(0, 30) == 0) t.setLocalEulerAngles({0, rng.range(0.f, 360.f), 0});
                // The range leaves out its upper end, so the index stays valid. New parents come
                // only from the roots, which never get a parent themselves, so no cycle can form.
                // A grandchild may be cut loose from its child this way.
                if (rng.range(0, 80) == 0) children[i]->setParent(roots[static_cast<size_t>(rng.range(0, static_cast<int>(roots.size())))]);
            }
            for (size_t i = 0; i < all.size(); ++i) {
                // About one collider in 25 changes sides at each step. One that is left out while
                // touching others has to give exits, and entries if it returns into an overlap.
                if (rng.range(0, 25) == 0) out[i] = !out[i];
                if (rng.range(0, 50) == 0) all[i]->size *= 1.3f;
            }
            if (step % 10 == 5) {
                // Adds a root at steps 5, 15 and so on, after the physics has built up its state.
                // The flag pushed next keeps both lists the same length.
                make(nullptr);
                out.push_back(0);
            }
            std::vector<eng::Collider*> live;
            for (size_t i = 0; i < all.size(); ++i)
                if (!out[i]) live.push_back(all[i]);
            // All changes for the step are made before this call, and the all-pairs test below
            // reads the same list in the same state. The loop below walks all of the events each
            // time, so they have to be those of this step alone.
            physics.step(live, events);

            const std::set<Pair> expected = norm(eng::Physics::overlapsAllPairs(live));
            ASSERT_EQ(norm(physics.pairs()), expected) << "step " << step;
            ASSERT_EQ(physics.pairs().size(), expected.size()) << "a pair found twice, step " << step;
            for (size_t k = 0; k < events.size(); ++k) {
                const eng::TriggerEvent& e = events[k];
                // Pointer order again, to match the normalised pairs. The values are copied into
                // the pair at once, so the references that minmax returns are not kept.
                const Pair p = std::minmax(e.first, e.second);
                if (e.enter) EXPECT_TRUE(fromEvents.insert(p).second) << "entered twice, step " << step;
                else EXPECT_EQ(fromEvents.erase(p), 1u) << "left without entering, step " << step;
                if (k == 0) continue;
                const eng::TriggerEvent& before = events[k - 1];
                auto rank = [](const eng::TriggerEvent& ev) {
                    const auto a = ev.first->serial(), b = ev.second->serial();
                    // False sorts before true, so a step's exits come before its entries; within
                    // each group the lower serial decides, then the higher. The comparison is
                    // strict, so the same event given twice in a row fails as well.
                    return std::make_tuple(ev.enter, std::min(a, b), std::max(a, b));
                };
                EXPECT_LT(rank(before), rank(e)) << "out of order, step " << step;
            }
            ASSERT_EQ(fromEvents, expected) << "events do not add up to the pairs, step " << step;
            pairsSeen += expected.size();
        }
        // Guards against a run that proves nothing: two empty sets would also agree at every step.
        // The sum covers 60 steps, so it asks for more than one pair a step on average.
        EXPECT_GT(pairsSeen, 60u);
    }
}

TEST(Raycast, FirstHitAlongTheRayRespectsDistanceAndLayerMask) {
    auto w = probe::makeWorld("raycast");
    auto& near = body(*w, "near", "MAP_STAGE", {0, 0, 5});
    auto& far = body(*w, "far", "MAP_STAGE", {0, 0, 10}, eng::Collider::Shape::Sphere);
    // The nearer object gets its own layer, so that a mask can take it out and let the ray reach
    // the one behind.
    near.setLayer(3);
    const eng::Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto hit = w->raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4);
    // Every bit set except the one for layer 3: the ray passes through the near box and stops at
    // the sphere.
    hit = w->raycast(ray, 100, ~(1u << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &far);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4);
    // The near face is at 4.5, so a ray of length 4 ends before it.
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
    // The first point looks straight at the button, the second misses it, as the two raycasts
    // below confirm before any input is played.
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
    // Seven frames, enough to play the last scripted event, at 6.
    for (int i = 0; i < 7; ++i) w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("button.down").size(), 2u);
    EXPECT_EQ(probe::linesOf("button.tap").size(), 1u);  // the second press slid off before release
    // Two leaves for two presses: one ended on the button, the other slid off it.
    EXPECT_EQ(probe::linesOf("button.leave").size(), 2u);
}

TEST(Triggers, EveryComponentOfASideHearsTheContactEvenAfterOneSwitchesTheObjectOff) {
    // Switches its own object off in the middle of the delivery, which must not cut short the
    // telling of the components after it.
    struct HidesItself : eng::Component {
        void onTriggerEnter(eng::SceneObject&) override { object().setActive(false); }
    };
    auto w = probe::makeWorld("triggers_hide_self");
    auto& target = body(*w, "target", "ENEMY_PLANE", {0, 0, 0});
    auto& shot = w->createObject("shot");
    shot.addComponent<eng::Collider>();
    // Added before the probe on purpose. If the probe came first it could hear the entry while the
    // object was still on, and the case would show nothing.
    shot.addComponent<HidesItself>();
    shot.addComponent<Probe>().label = "addon";
    journal().clear();
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("addon.enter"), (Lines{"addon.enter:target"}));
    EXPECT_FALSE(shot.activeSelf());
    (void)target;
}

// Each case ends the same contact in another way. The outcome for the partner must be identical:
// one exit, naming the bullet.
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
        // The holder exists for the last case, which destroys the parent and expects the bullet's
        // contact to end with it.
        bullet.setParent(&holder);
        w->frame(0.02f);
        // Nothing here clears the journal between cases, so this exact match also relies on each
        // new world starting with an empty one.
        ASSERT_EQ(probe::linesOf("inside.enter"), (Lines{"inside.enter:bullet"}));
        c.leave(*w, bullet);
        w->frame(0.02f);
        // The second frame would bring out an exit that is given again.
        w->frame(0.02f);
        EXPECT_EQ(probe::linesOf("inside.exit"), (Lines{"inside.exit:bullet"}));
        EXPECT_EQ(probe::linesOf("bullet.exit"), c.bulletStaysLive ? Lines{"bullet.exit:inside"} : Lines{});
    }
}

TEST(Triggers, AnObjectThatGoesEndsItsContactsInTheOrderTheyBegan) {
    // Many partners come and go, so the world's list of contacts is left with holes and
    // closed up again many times; the exits of the one that goes still follow the entries.
    auto w = probe::makeWorld("triggers_order");
    auto& hub = body(*w, "hub", "ENEMY_PLANE", {0, 0, 0});
    // The hub covers x from -250 to 250 and z from -5 to 5.
    hub.getComponent<eng::Collider>()->size = {500, 10, 10};
    const int n = 160;
    std::vector<eng::SceneObject*> partners;
    // Partners stand 3 apart and are 0.5 wide, so they never touch one another, only the hub.
    // Inside, they run from x = -240 to 237, all within its length; away, z = 1000 is far out of
    // reach.
    auto away = [](int i) { return eng::Vec3(static_cast<float>(i) * 3, 0, 1000); };
    auto inside = [&](int i) { return eng::Vec3(static_cast<float>(i) * 3 - 240, 0, 0); };
    for (int i = 0; i < n; ++i) {
        partners.push_back(&body(*w, "b" + std::to_string(i), "PP_MISSLE", away(i)));
        partners.back()->getComponent<eng::Collider>()->size = eng::Vec3(0.5f);
    }
    std::vector<int> inContact;  // in the order they entered
    eng::Random rng(7);
    for (int frame = 0; frame < 900; ++frame) {
        // One partner a frame moves in or out, so no two entries share a frame and the order they
        // began in is never in doubt.
        const int i = rng.range(0, n);
        auto at = std::find(inContact.begin(), inContact.end(), i);
        if (at == inContact.end()) {
            partners[i]->transform().setPosition(inside(i));
            inContact.push_back(i);
        } else {
            partners[i]->transform().setPosition(away(i));
            inContact.erase(at);
        }
        w->frame(0.02f);
    }
    // Enough contacts must be left open at the end for their order to mean something.
    ASSERT_GT(inContact.size(), 40u);
    journal().clear();
    w->destroy(hub);
    w->frame(0.02f);
    Lines expected;
    // Only the partners' lines are compared: the hub is being destroyed, and its own lines would
    // name a partner after the colon.
    for (int i : inContact) expected.push_back("b" + std::to_string(i) + ".exit:hub");
    Lines exits;
    for (const std::string& l : journal())
        if (l.find(".exit:hub") != std::string::npos) exits.push_back(l);
    EXPECT_EQ(exits, expected);
}

TEST(Triggers, AnObjectThatGoesEndsTheContactsOfEveryColliderBelowItAndNoOthers) {
    // Its parts' contacts lie between contacts of bystanders in the world's list; the exits
    // follow the entries, and a part with contacts late in the list still hears all of its
    // own, also when the object holds more colliders than the walk's short list of them.
    for (int parts : {3, 21}) {
        SCOPED_TRACE(parts);
        auto w = probe::makeWorld("triggers_parts");
        auto& ship = body(*w, "ship", "ENEMY_PLANE", {0, 0, -50});
        for (int i = 0; i < parts; ++i) {
            const eng::Vec3 at(static_cast<float>(i) * 10, 0, 0);
            auto& part = body(*w, "part" + std::to_string(i), "ENEMY_PLANE", at);
            // The ship stands at z = -50, so the part has to keep its place in the world when it
            // gets its parent; otherwise it would leave the missiles placed around it and the
            // count below would fail.
            part.setParent(&ship);
            body(*w, "p" + std::to_string(i), "PP_MISSLE", at + eng::Vec3(0, 0, 0.3f));
            if (i % 2 == 0) body(*w, "p" + std::to_string(i) + "b", "PP_MISSLE", at + eng::Vec3(0, 0, -0.3f));
            // This pair of bystanders touch each other 100 units away, and are made between one
            // part's missiles and the next's so that their contact falls among those of the parts.
            body(*w, "s" + std::to_string(i), "EP_MISSLE", at + eng::Vec3(0, 0, 100));
            body(*w, "t" + std::to_string(i), "EP_MISSLE", at + eng::Vec3(0, 0.2f, 100));
        }
        w->frame(0.02f);
        Lines expected;
        for (const std::string& l : journal()) {
            const size_t enter = l.find(".enter:part");
            // Turns each entry into the exit it should lead to: "p0.enter:part0" gives
            // "p0.exit:part0", the 7 being the length of ".enter:". The order of the entries is
            // kept.
            if (l[0] == 'p' && enter != std::string::npos) expected.push_back(l.substr(0, enter) + ".exit:" + l.substr(enter + 7));
        }
        // One missile for each part and a second for each even one: 3 + 2 = 5 for three parts, 21
        // + 11 = 32 for twenty-one.
        ASSERT_EQ(expected.size(), static_cast<size_t>(parts + (parts + 1) / 2));
        journal().clear();
        w->destroy(ship);
        w->frame(0.02f);
        Lines exits, others;
        for (const std::string& l : journal()) {
            if (l.find(".exit:part") != std::string::npos && l[0] == 'p') exits.push_back(l);
            else if (l.find(".exit:") != std::string::npos && l.find("part") == std::string::npos) others.push_back(l);
        }
        EXPECT_EQ(exits, expected);
        EXPECT_EQ(others, Lines{});
    }
}

namespace {
// Reacts to edges alone, and says so.
struct EdgeListener : eng::Component {
    std::string label;
    // Declares the one tag it reacts to. A pair can be dropped only when neither side hears the
    // other, so this is what makes two such listeners with other tags a pair nobody needs.
    static void describe(eng::TypeBuilder<EdgeListener>& t) { t.hears({"EP_END"}); }
    void onTriggerEnter(eng::SceneObject& o) override { journal().push_back(label + ".enter:" + o.name()); }
    void onTriggerExit(eng::SceneObject& o) override { journal().push_back(label + ".exit:" + o.name()); }
};
}  // namespace

TEST(Triggers, APairNeitherSideHearsIsSkippedAndAChangeOfTagOrComponentsIsHeardAtOnce) {
    auto w = probe::makeWorld("triggers_heard");
    w->registry().add<EdgeListener>("EdgeListener");
    auto listener = [&](const std::string& name, const std::string& tag, eng::Vec3 at) -> eng::SceneObject& {
        auto& o = w->createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<eng::Collider>();
        o.addComponent<EdgeListener>().label = name;
        return o;
    };
    auto bare = [&](const std::string& name, const std::string& tag, eng::Vec3 at) -> eng::SceneObject& {
        auto& o = w->createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<eng::Collider>();
        return o;
    };
    listener("shot", "EP_MISSLE", {0, 0, 0});
    auto& other = listener("other", "EP_MISSLE", {0.5f, 0, 0});
    bare("edge", "EP_END", {0.25f, 0, 0.6f});
    auto& wall = bare("wall", "Untagged", {0.25f, 0, 1.4f});  // touches the edge alone
    body(*w, "probe", "X", {0.25f, 0, -0.7f});                 // touches both shots, and hears every tag
    w->frame(0.02f);
    // The order of entries within the frame is not in question here, so the lines are compared
    // sorted.
    auto sorted = [](Lines l) { return std::sort(l.begin(), l.end()), l; };
    // The probe hears the shots, so those pairs stand for both sides.
    EXPECT_EQ(sorted(probe::linesOf("shot.")), (Lines{"shot.enter:edge", "shot.enter:probe"}));
    EXPECT_EQ(sorted(probe::linesOf("other.")), (Lines{"other.enter:edge", "other.enter:probe"}));
    // The four kept are each shot with the edge and each shot with the probe.
    EXPECT_EQ(w->physics().contactCount(), 4u) << "shot-other and wall-edge are nobody's";

    journal().clear();
    other.setTag("EP_END");  // now the shot hears it, though the two never moved
    wall.addComponent<Probe>().label = "wall";
    w->frame(0.02f);
    // Only the new contact is announced. The ones already open are not entered again, although the
    // tag of one of their sides has changed.
    EXPECT_EQ(probe::linesOf("shot."), (Lines{"shot.enter:other"}));
    EXPECT_EQ(probe::linesOf("wall.enter"), (Lines{"wall.enter:edge"}));
    // The four from before, plus shot with other and wall with edge.
    EXPECT_EQ(w->physics().contactCount(), 6u);
}
