/*
 * Covers the object tree: references that empty themselves, lookups, copying by spawn, and moves
 * between parents. Destruction runs through many of these tests: destroy only queues an object or
 * component, some lookups and spawn leave it out from then on, and it is freed when the next frame
 * ends. Hook order is read from the journal that the Probe components share.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

using probe::journal;
using probe::Probe;
using Lines = std::vector<std::string>;

TEST(References, EmptyUntilSetAndEmptyAgainOnceTheObjectIsFreedAtFrameEnd) {
    auto w = probe::makeWorld("refs");
    eng::Ref<eng::SceneObject> none;
    EXPECT_TRUE(none == nullptr);
    EXPECT_THROW(none->name(), eng::DeadReference);

    auto& o = w->createObject("victim");
    auto& child = w->createObject("child", &o);
    eng::Ref<eng::SceneObject> ref(o), childRef(child);
    // One reference of each kind into the child: destroying only the parent must empty these as
    // well.
    eng::Ref<Probe> comp(&child.addComponent<Probe>());
    eng::Ref<eng::Transform> tr(&child.transform());
    w->destroy(o);
    EXPECT_TRUE(ref);  // destruction is deferred to the end of the frame
    EXPECT_TRUE(o.destroyed());
    journal().clear();
    w->frame(0.02f);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_TRUE(comp == nullptr);
    EXPECT_TRUE(tr == nullptr);
    // It still has its frame; the goodbye comes at the end of it.
    EXPECT_EQ(journal(), (Lines{"p.start", "p.step", "p.frame", "p.deactivate", "p.destroy"}));
}

TEST(References, DestroyingOnlyAComponentLeavesTheObject) {
    auto w = probe::makeWorld("refs_component");
    auto& o = w->createObject("o");
    eng::Ref<Probe> comp(&o.addComponent<Probe>());
    w->destroy(*comp);
    // The lookup skips the component while it is still queued; the reference empties only after
    // the frame below.
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);  // gone for lookups at once
    w->frame(0.02f);
    EXPECT_TRUE(comp == nullptr);
    EXPECT_EQ(o.componentCount(), 0u);
}

TEST(Find, SeesActiveObjectsOnlyAndChildrenByNameOrIndex) {
    auto w = probe::makeWorld("find");
    auto& rig = w->createObject("MAIN_CTRL");
    auto& cam = w->createObject("Main Camera", &rig);
    auto& hidden = w->createObject("HIDDEN", &rig);
    // Active by its own flag, but its parent is switched off below, so a search by name from the
    // world must miss it.
    w->createObject("deep", &hidden);
    hidden.setActive(false);
    EXPECT_EQ(w->find("Main Camera"), &cam);
    EXPECT_EQ(w->find("HIDDEN"), nullptr);
    EXPECT_EQ(w->find("deep"), nullptr);
    EXPECT_EQ(rig.findChild("HIDDEN/deep")->name(), "deep");  // children are found active or not
    EXPECT_EQ(rig.child(1), &hidden);
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(rig.child(5), nullptr);
}

TEST(Components, FoundInChildrenActiveOnlyUnlessAskedAndInParents) {
    auto w = probe::makeWorld("components");
    auto& root = w->createObject("root");
    auto& off = w->createObject("off", &root);
    auto& on = w->createObject("on", &root);
    off.addComponent<Probe>().label = "off";
    on.addComponent<Probe>().label = "on";
    off.setActive(false);
    // "off" is the first child, so the default search has to pass over it to reach "on"; asking
    // for inactive ones too makes "off" the first match.
    EXPECT_EQ(root.getComponentInChildren<Probe>()->label, "on");
    EXPECT_EQ(root.getComponentInChildren<Probe>(true)->label, "off");
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 2u);
    auto& leaf = w->createObject("leaf", &on);
    // The leaf has no Probe of its own, so the search climbs to "on".
    EXPECT_EQ(leaf.getComponentInParent<Probe>()->label, "on");
}

TEST(Spawn, CopyIsNamedCloneAndRemapsInnerReferencesButKeepsOuterOnes) {
    auto w = probe::makeWorld("spawn");
    auto& outside = w->createObject("outside");
    auto& src = w->createObject("PLANE");
    auto& wing = w->createObject("WING", &src);
    auto& p = src.addComponent<Probe>();
    p.target.reset(&wing);
    // One reference leads out of the copied tree and one to its root. The copy must keep the first
    // as it is and turn the second into a reference to itself, or a clone would act on its source.
    p.targets = {eng::Ref<eng::SceneObject>(&outside), eng::Ref<eng::SceneObject>(&src)};
    p.peer.reset(&wing.addComponent<Probe>());
    p.value = 7;

    auto& copy = w->spawn(src, eng::Vec3(1, 2, 3), eng::quatFromEuler({0, 90, 0}));
    EXPECT_EQ(copy.name(), "PLANE(Clone)");
    EXPECT_EQ(copy.child(0)->name(), "WING");  // only the root is renamed
    auto* cp = copy.getComponent<Probe>();
    EXPECT_FLOAT_EQ(cp->value, 7);
    EXPECT_EQ(cp->target.get(), copy.child(0));
    EXPECT_EQ(cp->peer.get(), copy.child(0)->getComponent<Probe>());
    EXPECT_EQ(cp->targets[0].get(), &outside);
    EXPECT_EQ(cp->targets[1].get(), &copy);
    EXPECT_NEAR(copy.transform().position().z, 3, 1e-5);
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3);
}

TEST(Spawn, TemplateIsALivePrototypeWhoseCurrentValuesAreCopied) {
    auto w = probe::makeWorld("templates");
    auto& proto = w->addTemplate("BULLET");
    proto.addComponent<Probe>().value = 1;
    // Clearing here means that the two lines expected later can come only from the spawned copy.
    journal().clear();
    EXPECT_FALSE(proto.activeInHierarchy());
    proto.getComponent<Probe>()->value = 43.7f;  // a launcher writes its template before firing
    auto& a = w->spawn(proto, eng::Vec3(0), eng::Quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(a.getComponent<Probe>()->value, 43.7f);
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_EQ(journal(), (Lines{"p.create", "p.activate"}));  // the prototype itself never ran
    eng::LogCapture log;
    // A template cannot be destroyed: the request is logged, and the prototype is still there
    // after the frame in which a normal object would be freed.
    w->destroy(proto);
    w->frame(0.02f);
    EXPECT_TRUE(log.contains("template"));
    EXPECT_EQ(w->findTemplate("BULLET"), &proto);
}

TEST(Hierarchy, DetachAndAttachKeepWorldPlacement) {
    auto w = probe::makeWorld("hierarchy");
    auto& rig = w->createObject("rig");
    rig.transform().setPosition({0, 0, 100});
    // The quarter turn swings the child's local z offset of 5 onto the world x axis. Detaching
    // therefore has to work out a new local position and rotation; keeping the old local numbers
    // would make the object jump.
    rig.transform().setLocalEulerAngles({0, 90, 0});
    auto& end = w->createObject("END_1", &rig);
    end.transform().setLocalPosition({0, 0, 5});
    const eng::Vec3 before = end.transform().position();
    end.setParent(nullptr);
    EXPECT_NEAR(glm::distance(end.transform().position(), before), 0, 1e-4);
    rig.transform().translate({0, 0, 50});
    EXPECT_NEAR(glm::distance(end.transform().position(), before), 0, 1e-4);  // stays put while the rig flies on
    // The rig has moved 50 since the detach, so the old local offset no longer fits and a new one
    // must be worked out from the current placements.
    end.setParent(&rig);
    EXPECT_NEAR(glm::distance(end.transform().position(), before), 0, 1e-4);
    eng::LogCapture log;
    // "END_1" is a child of the rig again, so this would close a loop. The call leaves the rig a
    // root and logs why.
    rig.setParent(&end);  // a cycle is refused
    EXPECT_EQ(rig.parent(), nullptr);
    EXPECT_TRUE(log.contains("descendant"));
}

TEST(Hierarchy, MovingUnderAnInactiveParentDeactivates) {
    auto w = probe::makeWorld("hierarchy_active");
    auto& off = w->createObject("off");
    off.setActive(false);
    auto& o = w->createObject("o");
    o.addComponent<Probe>();
    journal().clear();
    // The hook runs inside setParent, with no frame needed, although the object's own active flag
    // was never touched.
    o.setParent(&off);
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(journal(), (Lines{"p.deactivate"}));
}

TEST(Spawn, ReferenceToAComponentMapsToItsOwnCopyEvenWhenASiblingIsQueuedForDestruction) {
    auto w = probe::makeWorld("remap_destroyed");
    auto& src = w->createObject("SRC");
    auto& dying = src.addComponent<Probe>();
    auto& kept = src.addComponent<Probe>();
    // The source holds dying, kept and collider at 0, 1 and 2. The copy leaves out the dying one,
    // so kept moves to 0 and the collider to 1. Looking up kept's old index 1 in the copy would
    // find the collider, so references must be matched by component, not by position.
    src.addComponent<eng::Collider>();  // sits where the kept probe's copy would be looked up by index
    struct Case {
        const char* name;
        Probe* peer;
        bool expectOwnCopy;
    };
    for (const Case& c : {Case{"to a kept component", &kept, true}, Case{"to the dying one", &dying, false}}) {
        SCOPED_TRACE(c.name);
        kept.peer = c.peer;
        // No frame runs in this test, so the dying probe stays queued, not freed, through both
        // cases.
        w->destroy(dying);
        auto& copy = w->spawn(src);
        auto probes = copy.getComponents<Probe>();
        ASSERT_EQ(probes.size(), 1u);
        // A reference to the dying probe has no copy to map to, so it comes out empty and does not
        // point back into the source.
        EXPECT_EQ(probes[0]->peer.get(), c.expectOwnCopy ? probes[0] : nullptr);
    }
}
