// Game code that calls back into the engine from its hooks: spawning during a
// step, cancelling from a delayed call, loading from a hook, creating objects
// while a scene is being left.
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

using probe::Probe;

namespace {

// Adds 0.2 to z on each step, so an object's depth tells how many steps it has taken part in.
struct Mover : eng::Component {
    void onStep() override { transform().translate({0, 0, 0.2f}); }
};

// Spawns one copy of proto per step until shots runs out. The count is tested before it drops, so
// shots = 1 fires once. The default outlasts the few steps run here.
struct Launcher : eng::Component {
    eng::Ref<eng::SceneObject> proto;
    int shots = 1000;
    void onStep() override {
        if (shots-- > 0) world().spawn(*proto);
    }
};

// The names given to describe are the ones invoke and cancelInvoke look up. A cancels its own
// further calls as well as B on itself and, if set, on other, so the counters show which calls
// still got through.
struct Canceller : eng::Component {
    int a = 0, b = 0;
    eng::Ref<Canceller> other;
    static void describe(eng::TypeBuilder<Canceller>& t) { t.call("A", &Canceller::A).call("B", &Canceller::B); }
    void A() {
        ++a;
        cancelInvoke("A");
        cancelInvoke("B");
        if (other) other->cancelInvoke("B");
    }
    void B() { ++b; }
};

// Records the parent's name and the world x, cut to a whole number, at the moment of each goodbye
// hook. The vector behind seen must be set beforehand and outlive those hooks.
struct WhereAmI : eng::Component {
    std::vector<std::string>* seen = nullptr;
    void note() {
        const eng::SceneObject* p = object().parent();
        seen->push_back((p ? p->name() : std::string("none")) + " " + std::to_string(static_cast<int>(transform().position().x)));
    }
    void onDeactivate() override { note(); }
    void onDestroy() override { note(); }
};

struct LoadNowFromHook : eng::Component {
    bool fromCreate = false;
    void onCreate() override {
        if (fromCreate) world().loadSceneNow("ENGINE_B");
    }
    void onFrame() override {
        if (!fromCreate) world().loadSceneNow("ENGINE_B");
    }
};

// Asks for a nested frame from two places, the step and the contact callback.
struct FrameFromHook : eng::Component {
    void onStep() override { world().frame(0.02f); }
    void onTriggerEnter(eng::SceneObject&) override { world().frame(0.02f); }
};

// Makes a new object while its own is being destroyed. LATE is switched off until the label is
// set, so that its create line is already written as "late".
struct LateMaker : eng::Component {
    void onDestroy() override {
        auto& late = world().createObject("LATE");
        late.setActive(false);
        late.addComponent<Probe>().label = "late";
        late.setActive(true);
    }
};

// Depths come in the order of the world's roots, which the spawning test expects to be oldest
// first.
std::vector<float> cloneDepths(eng::World& w, const std::string& name) {
    std::vector<float> out;
    for (auto& r : w.roots())
        if (r->name() == name) out.push_back(r->transform().position().z);
    return out;
}

}  // namespace

TEST(Reentry, ShotSpawnedDuringAStepMovesFromTheNextStepOfTheSameFrame) {
    auto w = probe::makeWorld("spawn_in_step");
    eng::SceneObject& proto = w->addTemplate("SHOT");
    proto.addComponent<Mover>();
    w->createObject("GUN").addComponent<Launcher>().proto = &proto;
    w->frame(0.04f);  // two steps a frame, as below 50 fps
    w->frame(0.04f);
    // Four steps fire four shots. The first is spawned in step 1 and moves in steps 2, 3 and 4,
    // giving 0.6; the last is spawned in step 4 and has not moved.
    EXPECT_EQ(cloneDepths(*w, "SHOT(Clone)"), (std::vector<float>{0.6f, 0.4f, 0.2f, 0.0f}));
}

TEST(Reentry, ShotSpawnedDuringAStepStartsBeforeItHearsAContact) {
    auto w = probe::makeWorld("spawn_contact");
    eng::SceneObject& proto = w->addTemplate("SHOT");
    proto.addComponent<eng::Collider>();
    proto.addComponent<Probe>().label = "shot";
    eng::SceneObject& target = w->createObject("TARGET");
    target.addComponent<eng::Collider>();
    auto& gun = w->createObject("GUN").addComponent<Launcher>();
    gun.proto = &proto;
    // A single shot, because a second clone would carry the same label and mix its lines into the
    // sequence compared below.
    gun.shots = 1;
    // The first step spawns the shot on top of the target. Its only step line comes from the
    // second step, and the contact is heard after that, not before start.
    w->frame(0.04f);
    EXPECT_EQ(probe::linesOf("shot."),
              (std::vector<std::string>{"shot.create", "shot.activate", "shot.start", "shot.step", "shot.enter:TARGET",
                                        "shot.frame"}));
}

TEST(Reentry, CancelReachesDelayedCallsAlreadyDueInTheSameFrame) {
    auto w = probe::makeWorld("cancel_due");
    auto& other = w->createObject("OTHER").addComponent<Canceller>();
    auto& self = w->createObject("SELF").addComponent<Canceller>();
    self.other = &other;
    w->frame(0.02f);
    // All five calls fall due in the next frame and run in the order set. The first B on other
    // runs, then the first A on self, which cancels the second A, self's B and the later B on
    // other.
    other.invoke("B", 0.01f);
    self.invoke("A", 0.01f);
    self.invoke("A", 0.01f);
    self.invoke("B", 0.01f);
    other.invoke("B", 0.01f);  // set after the call that cancels it, due in the same frame
    w->frame(0.02f);
    // Another frame shows that the cancelled calls were dropped and not merely put off.
    w->frame(0.02f);
    EXPECT_EQ(self.a, 1);
    EXPECT_EQ(self.b, 0);
    EXPECT_EQ(other.b, 1);  // the one due before the cancel had already run
    EXPECT_FALSE(self.invokePending("A"));
}

TEST(Reentry, DestroyedChildSeesItsParentAndPlaceInItsLastHooks) {
    auto w = probe::makeWorld("destroy_child");
    eng::SceneObject& parent = w->createObject("PARENT");
    parent.transform().setPosition({5, 0, 0});
    eng::SceneObject& child = w->createObject("CHILD", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    std::vector<std::string> seen;
    child.addComponent<WhereAmI>().seen = &seen;
    w->destroy(child);
    // The hooks have to run here, while seen is alive: it is declared after the world and so goes
    // away before it.
    w->frame(0.02f);
    // World x is the parent's 5 plus the local 1. Both onDeactivate and onDestroy must still see
    // the child attached.
    EXPECT_EQ(seen, (std::vector<std::string>{"PARENT 6", "PARENT 6"}));
    EXPECT_EQ(parent.childCount(), 0u);
}

TEST(Reentry, LoadSceneNowFromAHookBecomesTheDeferredLoad) {
    for (bool fromCreate : {false, true}) {
        SCOPED_TRACE(fromCreate ? "onCreate, outside a frame" : "onFrame");
        auto w = probe::makeWorld("load_now_hook");
        ASSERT_TRUE(w->loadSceneNow("ENGINE_A"));
        eng::LogCapture log;
        eng::SceneObject& obj = w->createObject("HOOK");
        // Keeps onCreate from running before fromCreate is set; in that case setActive(true)
        // triggers the request outside a frame, and the frame below carries out the load.
        obj.setActive(false);
        auto& hook = obj.addComponent<LoadNowFromHook>();
        hook.fromCreate = fromCreate;
        obj.setActive(true);
        w->frame(0.02f);
        EXPECT_TRUE(log.contains("loadSceneNow('ENGINE_B') from inside a frame or a hook")) << log.text();
        EXPECT_EQ(w->activeSceneName(), "ENGINE_B");
        EXPECT_NE(w->find("B_ROOT"), nullptr);
    }
}

TEST(Reentry, AFrameAskedForFromAHookIsRefusedAndTheOuterFrameCarriesOn) {
    auto w = probe::makeWorld("frame_in_hook");
    eng::SceneObject& a = w->createObject("A");
    a.addComponent<eng::Collider>();
    a.addComponent<FrameFromHook>();
    a.addComponent<Probe>().label = "a";
    w->createObject("B").addComponent<eng::Collider>();
    eng::LogCapture log;
    w->frame(0.02f);
    w->frame(0.02f);
    EXPECT_TRUE(log.contains("frame() from inside a frame or a hook; ignored")) << log.text();
    // Nested requests must not advance the counter: two outer frames leave it at 2.
    EXPECT_EQ(w->time().frame, 2u);
    EXPECT_EQ(probe::linesOf("a.enter"), (std::vector<std::string>{"a.enter:B"}));
}

TEST(Reentry, ObjectsMadeByGoodbyeHooksOfAnUnloadGetTheirGoodbyeToo) {
    auto w = probe::makeWorld("unload_late");
    ASSERT_TRUE(w->loadSceneNow("ENGINE_A"));
    w->createObject("MAKER").addComponent<LateMaker>();
    // Leaving ENGINE_A destroys MAKER, whose onDestroy adds LATE in the middle of the unload. LATE
    // must be taken down as well and not carried into ENGINE_B. No frame runs in between, so its
    // lines hold no start.
    ASSERT_TRUE(w->loadSceneNow("ENGINE_B"));
    EXPECT_EQ(probe::linesOf("late."),
              (std::vector<std::string>{"late.create", "late.activate", "late.deactivate", "late.destroy"}));
    EXPECT_EQ(w->find("LATE"), nullptr);
}
