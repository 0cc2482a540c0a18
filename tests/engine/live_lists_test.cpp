// The live lists, the collider list and the name and tag indexes are kept up to
// date in place; whatever hooks do to the tree in the middle of a frame, they
// must read as a fresh walk of the tree in scene order would.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "tests/engine/probe.h"

using probe::Probe;

namespace {

// The scene in order, as the lists should hold it.
struct TreeWalk {
    std::vector<eng::Component*> live;
    std::vector<eng::Collider*> colliders;
    std::vector<eng::SceneObject*> active;
    std::map<std::string, std::vector<eng::SceneObject*>> tagged;

    explicit TreeWalk(const eng::World& w) {
        w.forEachObject([&](eng::SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            active.push_back(&o);
            tagged[o.tag()].push_back(&o);
            for (size_t i = 0; i < o.componentCount(); ++i) {
                eng::Component* c = o.componentAt(i);
                if (!c->live()) continue;
                live.push_back(c);
                if (auto* col = dynamic_cast<eng::Collider*>(c)) colliders.push_back(col);
            }
        });
    }
};

// Names and tags change on the object itself, so they hold inside hooks too.
void expectIndexesMatch(eng::World& w, const TreeWalk& tree) {
    for (auto& [tag, objects] : tree.tagged) EXPECT_EQ(w.findAllWithTag(tag), objects) << "tag " << tag;
    for (eng::SceneObject* o : tree.active) {
        eng::SceneObject* first = *std::find_if(tree.active.begin(), tree.active.end(),
                                                [&](eng::SceneObject* x) { return x->name() == o->name(); });
        EXPECT_EQ(w.find(o->name()), first) << "name " << o->name();
    }
}

// Between frames a component is live exactly when it is enabled and active.
void expectListsMatch(eng::World& w) {
    const TreeWalk tree(w);
    EXPECT_EQ(w.liveComponents(), tree.live);
    EXPECT_EQ(w.liveComponentsOf<eng::Collider>(), tree.colliders);
    expectIndexesMatch(w, tree);
}

// Each hook does one thing to a scene object picked at random, then checks what hooks see.
struct Stirrer : eng::Component {
    static inline std::uint32_t state = 1;
    static inline int budget = 0;
    static inline eng::SceneObject* proto = nullptr;

    static std::uint32_t roll(std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
    void stir() {
        if (budget <= 0) return;
        --budget;
        std::vector<eng::SceneObject*> all;
        world().forEachObject([&](eng::SceneObject& o) {
            if (!o.destroyed()) all.push_back(&o);
        });
        eng::SceneObject& pick = *all[roll(static_cast<std::uint32_t>(all.size()))];
        eng::SceneObject& other = *all[roll(static_cast<std::uint32_t>(all.size()))];
        switch (roll(8)) {
            case 0: pick.setActive(!pick.activeSelf()); break;
            case 1: world().spawn(*proto, &pick); break;  // in the middle of the scene
            case 2: world().spawn(*proto); break;
            case 3: world().destroy(pick); break;
            case 4:
                if (pick.componentCount() > 0) {
                    eng::Component* c = pick.componentAt(roll(static_cast<std::uint32_t>(pick.componentCount())));
                    c->setEnabled(!c->enabled());
                }
                break;
            case 5: pick.setTag(roll(2) ? "A" : "B"); break;
            case 6:
                if (&other != &pick && !other.isDescendantOf(pick)) pick.setParent(&other);
                break;
            case 7: pick.addComponent<eng::Collider>(); break;
        }
        expectIndexesMatch(world(), TreeWalk(world()));
    }
    void onActivate() override { stir(); }
    void onStart() override { stir(); }
    void onStep() override { stir(); }
    void onFrame() override { stir(); }
    void onDeactivate() override { stir(); }
    void onDestroy() override { stir(); }
};

}  // namespace

TEST(LiveLists, HooksThatSpawnDestroyAndSwitchObjectsLeaveTheListsInSceneOrder) {
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto w = probe::makeWorld("live_lists");
        Stirrer::state = seed;
        Stirrer::budget = 0;
        eng::SceneObject& shot = w->addTemplate("SHOT");
        shot.setTag("A");
        shot.addComponent<Stirrer>();
        shot.addComponent<eng::Collider>();
        w->createObject("SHOT_PART", &shot).addComponent<Stirrer>();
        Stirrer::proto = &shot;
        for (int i = 0; i < 12; ++i) {  // names repeat, so find must give the first in scene order
            eng::SceneObject& o = w->createObject("N" + std::to_string(i % 4), i % 3 == 2 ? w->roots()[0].get() : nullptr);
            o.setTag(i % 2 ? "A" : "B");
            o.addComponent<Stirrer>();
            if (i % 2) o.addComponent<eng::Collider>();
        }
        w->frame(0.02f);
        expectListsMatch(*w);
        Stirrer::budget = 400;
        for (int f = 0; f < 60 && Stirrer::budget > 0; ++f) {
            w->frame(0.04f);  // two steps a frame
            expectListsMatch(*w);
        }
        EXPECT_LE(Stirrer::budget, 0);
        Stirrer::budget = 0;
    }
}

TEST(LiveLists, FrameHooksRunInSceneOrderAfterActivationsAndSpawnsInTheMiddle) {
    auto w = probe::makeWorld("live_order");
    eng::SceneObject& proto = w->addTemplate("P");
    proto.addComponent<Probe>().label = "spawned";
    eng::SceneObject& a = w->createObject("A");
    a.addComponent<Probe>().label = "a";
    eng::SceneObject& b = w->createObject("B", &a);
    b.setActive(false);
    b.addComponent<Probe>().label = "b";
    eng::SceneObject& c = w->createObject("C");
    c.addComponent<Probe>().label = "c";
    w->frame(0.01f);
    // Switched on and spawned in the middle, between a and c: updated there from the next frame.
    b.setActive(true);
    w->spawn(proto, &a);
    w->frame(0.01f);
    probe::journal().clear();
    w->frame(0.01f);
    std::vector<std::string> frames = probe::journal();
    std::erase_if(frames, [](const std::string& l) { return !l.ends_with(".frame"); });
    EXPECT_EQ(frames, (std::vector<std::string>{"a.frame", "b.frame", "spawned.frame", "c.frame"}));
    expectListsMatch(*w);
}
