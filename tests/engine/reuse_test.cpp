// Spawned copies are made fresh again from destroyed ones of the same source:
// the game must not be able to tell a reused copy from a new one.
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

using probe::Probe;

namespace {

// State kept outside the registered fields, as a launcher's cached pointers are.
struct Counter : eng::Component {
    int frames = 0;
    int hits = 7;  // a fresh copy starts from the source's value
    eng::Ref<Probe> inside;
    static void describe(eng::TypeBuilder<Counter>& t) { t.field("hits", &Counter::hits).field("inside", &Counter::inside); }
    void onFrame() override { ++frames; }
};

struct Shot {
    eng::SceneObject* root;
    eng::Ref<eng::SceneObject> object, child;
    eng::Ref<eng::Transform> transform;
    eng::Ref<Counter> counter;
    eng::Ref<Probe> childProbe;
};

Shot fire(eng::World& w, eng::SceneObject& proto) {
    eng::SceneObject& o = w.spawn(proto, eng::Vec3(1, 2, 3), eng::Quat(1, 0, 0, 0));
    eng::SceneObject* kid = o.child(0);
    return {&o, &o, kid, &o.transform(), o.getComponent<Counter>(), kid->getComponent<Probe>()};
}

// A template with a counter on the root and a probe on a child the counter points at.
eng::SceneObject& makeShotTemplate(eng::World& w) {
    eng::SceneObject& proto = w.addTemplate("SHOT");
    proto.setTag("Shot");
    auto& counter = proto.addComponent<Counter>();
    eng::SceneObject& kid = w.createObject("TIP", &proto);
    auto& p = kid.addComponent<Probe>();
    p.label = "tip";
    counter.inside = &p;
    return proto;
}

}  // namespace

TEST(Reuse, ADestroyedCopyComesBackAsAFreshOneAndOldReferencesStayEmpty) {
    auto w = probe::makeWorld("reuse_fresh");
    eng::SceneObject& proto = makeShotTemplate(*w);
    Shot first = fire(*w, proto);
    w->frame(0.02f);
    first.counter->hits = 1;
    first.childProbe->value = 42;
    first.root->setName("RENAMED");
    first.root->setTag("Other");
    w->destroy(*first.root);
    w->frame(0.02f);

    proto.getComponent<Counter>()->hits = 9;  // a launcher arms its template before firing
    probe::journal().clear();
    Shot second = fire(*w, proto);
    // The pool is really used: the same objects came back.
    EXPECT_EQ(second.root, first.root);
    // Every reference taken to the old copy reads as empty, exactly as for a freed one.
    EXPECT_TRUE(first.object == nullptr);
    EXPECT_TRUE(first.child == nullptr);
    EXPECT_TRUE(first.transform == nullptr);
    EXPECT_TRUE(first.counter == nullptr);
    EXPECT_TRUE(first.childProbe == nullptr);
    // It is what a new copy would be: name, tag, fields, runtime state and internal references.
    EXPECT_EQ(second.root->name(), "SHOT(Clone)");
    EXPECT_EQ(second.root->tag(), "Shot");
    EXPECT_EQ(second.counter->hits, 9);
    EXPECT_EQ(second.counter->frames, 0);
    EXPECT_EQ(second.childProbe->value, 0);
    EXPECT_EQ(second.counter->inside.get(), second.childProbe.get());
    EXPECT_EQ(second.root->transform().position(), eng::Vec3(1, 2, 3));
    EXPECT_EQ(w->findAllWithTag("Shot"), (std::vector<eng::SceneObject*>{second.root}));
    // And it hears every hook a new copy hears.
    w->frame(0.02f);
    EXPECT_EQ(probe::linesOf("tip."),
              (std::vector<std::string>{"tip.create", "tip.activate", "tip.start", "tip.step", "tip.frame"}));
}

TEST(Reuse, ACopyIsNotReusedWhenItOrItsSourceChangedShape) {
    struct Case {
        const char* what;
        void (*change)(eng::World&, eng::SceneObject& proto, eng::SceneObject& copy);
        size_t components, children;
    };
    const Case cases[] = {
        {"the source gained a component", [](eng::World&, eng::SceneObject& proto, eng::SceneObject&) { proto.addComponent<eng::Collider>(); }, 2, 1},
        {"the source gained a child", [](eng::World& w, eng::SceneObject& proto, eng::SceneObject&) { w.createObject("FIN", &proto); }, 1, 2},
        {"the copy lost its child", [](eng::World& w, eng::SceneObject&, eng::SceneObject& copy) { w.destroy(*copy.child(0)); }, 1, 1},
        {"the copy gained a component", [](eng::World&, eng::SceneObject&, eng::SceneObject& copy) { copy.addComponent<eng::Collider>(); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = probe::makeWorld("reuse_shape");
        eng::SceneObject& proto = makeShotTemplate(*w);
        eng::SceneObject& first = w->spawn(proto);
        c.change(*w, proto, first);
        w->frame(0.02f);
        w->destroy(first);
        w->frame(0.02f);
        eng::SceneObject& second = w->spawn(proto);
        EXPECT_EQ(second.componentCount(), c.components);
        ASSERT_EQ(second.childCount(), c.children);
        ASSERT_NE(second.getComponent<Counter>(), nullptr);
        EXPECT_EQ(second.getComponent<Counter>()->inside.get(), second.child(0)->getComponent<Probe>());
    }
}

namespace {
// Fires the same template from the goodbye of a copy of it, and destroys what it fired.
struct Relay : eng::Component {
    eng::Ref<eng::SceneObject> proto;
    int left = 3;
    static void describe(eng::TypeBuilder<Relay>& t) { t.field("left", &Relay::left); }
    void onDestroy() override {
        if (left <= 0 || !proto) return;
        eng::SceneObject& next = world().spawn(*proto);
        next.getComponent<Relay>()->left = left - 1;
        next.getComponent<Relay>()->proto = proto;
        world().destroy(next);
    }
};
}  // namespace

TEST(Reuse, AGoodbyeHookThatFiresTheSameSourceGetsAFreshCopyEachTime) {
    auto w = probe::makeWorld("reuse_reentry");
    eng::SceneObject& proto = w->addTemplate("RELAY");
    proto.addComponent<Probe>().label = "r";
    proto.addComponent<Relay>();
    eng::SceneObject& first = w->spawn(proto);
    first.getComponent<Relay>()->proto = &proto;
    w->frame(0.02f);
    probe::journal().clear();
    w->destroy(first);
    w->frame(0.02f);
    // Each copy's goodbye fires the next, which is destroyed in the same end of frame.
    EXPECT_EQ(probe::linesOf("r."), (std::vector<std::string>{"r.step", "r.frame", "r.deactivate", "r.destroy", "r.create", "r.activate",
                                                             "r.deactivate", "r.destroy", "r.create", "r.activate",
                                                             "r.deactivate", "r.destroy", "r.create", "r.activate",
                                                             "r.deactivate", "r.destroy"}));
    for (auto& r : w->roots()) EXPECT_NE(r->name(), "RELAY(Clone)");
}

TEST(Reuse, LiveComponentsOfATypeFollowTheSceneAndKeepTheirList) {
    auto w = probe::makeWorld("reuse_typed");
    eng::SceneObject& a = w->createObject("A");
    a.addComponent<Probe>().label = "a";
    eng::SceneObject& b = w->createObject("B");
    b.addComponent<Probe>().label = "b";
    const std::vector<Probe*>* list = &w->liveComponentsOf<Probe>();
    EXPECT_EQ(list->size(), 2u);
    b.setActive(false);
    EXPECT_EQ(w->liveComponentsOf<Probe>(), (std::vector<Probe*>{a.getComponent<Probe>()}));
    EXPECT_EQ(&w->liveComponentsOf<Probe>(), list);  // the same kept list, refilled
    EXPECT_TRUE(w->liveComponentsOf<eng::Collider>().empty());
}
