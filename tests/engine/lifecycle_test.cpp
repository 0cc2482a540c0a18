/*
 * Pins down when the engine calls component hooks. Probe components write "label.hook" lines to
 * one shared journal; each test builds a world, changes objects or runs frames, then compares the
 * lines in order. The journal keeps growing, so tests clear it just before the part they measure,
 * or filter it with linesOf.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

using probe::journal;
using probe::linesOf;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {
constexpr float kFrame = 0.02f;  // one frame, one physics step
}

TEST(Lifecycle, CreationActivationAndStartComeInOrderBeforeTheFirstFrame) {
    auto w = probe::makeWorld("lifecycle_order");
    auto& o = w->createObject("A");
    o.addComponent<Probe>().label = "a";
    EXPECT_EQ(journal(), (Lines{"p.create", "p.activate"}));  // label set after the hooks ran
    journal().clear();
    w->frame(kFrame);
    EXPECT_EQ(journal(), (Lines{"a.start", "a.step", "a.frame"}));
}

TEST(Lifecycle, DeactivationAndReactivationCallHooksEachTimeButCreateAndStartOnce) {
    auto w = probe::makeWorld("lifecycle_toggle");
    auto& parent = w->createObject("P");
    auto& child = w->createObject("C", &parent);
    child.addComponent<Probe>().label = "c";
    w->frame(kFrame);
    journal().clear();
    // Only the parent is switched off: the child keeps its own flag but stops counting as active
    // through the hierarchy. The frame run meanwhile must add no lines, and "c.start" must not
    // come back afterwards, because it ran in the first frame.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    w->frame(kFrame);
    parent.setActive(true);
    w->frame(kFrame);
    EXPECT_EQ(journal(), (Lines{"c.deactivate", "c.activate", "c.step", "c.frame"}));
}

TEST(Lifecycle, DisabledComponentGetsNoStartStepOrFrame) {
    auto w = probe::makeWorld("lifecycle_disabled");
    auto& o = w->createObject("A");
    auto& p = o.addComponent<Probe>();
    p.label = "a";
    p.setEnabled(false);
    // Creation and activation already ran inside addComponent, so their lines are dropped here.
    // That is also why enabling the probe later logs an activate but no create.
    journal().clear();
    w->frame(kFrame);
    EXPECT_TRUE(journal().empty()) << journal().front();
    p.setEnabled(true);
    w->frame(kFrame);
    EXPECT_EQ(journal(), (Lines{"a.activate", "a.start", "a.step", "a.frame"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    auto w = probe::makeWorld("lifecycle_lazy");
    auto& o = w->createObject("A");
    o.setActive(false);
    o.addComponent<Probe>().label = "a";
    w->frame(kFrame);
    EXPECT_TRUE(journal().empty());
    // Both hooks run inside this call, without waiting for a frame; start is still to come.
    o.setActive(true);
    EXPECT_EQ(journal(), (Lines{"a.create", "a.activate"}));
}

TEST(Lifecycle, ObjectMadeDuringAFrameIsUpdatedFromTheNextFrame) {
    struct Maker : eng::Component {
        void onFrame() override {
            // Without this flag every frame would create another object and the journal would hold
            // more than one set of "late" lines.
            if (made) return;
            made = true;
            world().createObject("late").addComponent<Probe>().label = "late";
        }
        bool made = false;
    };
    auto w = probe::makeWorld("lifecycle_late");
    w->createObject("maker").addComponent<Maker>();
    w->frame(kFrame);
    EXPECT_EQ(linesOf("late."), (Lines{}));  // hooks ran before the label was set
    w->frame(kFrame);
    EXPECT_EQ(linesOf("late."), (Lines{"late.start", "late.step", "late.frame"}));
}

TEST(Lifecycle, PhysicsStepsFollowScaledTimeWithACap) {
    auto w = probe::makeWorld("lifecycle_steps");
    w->createObject("A").addComponent<Probe>().label = "a";
    w->frame(0.05f);  // 2 steps, 0.01 carried
    EXPECT_EQ(linesOf("a.step").size(), 2u);
    w->frame(0.01f);  // carried 0.01 + 0.01 = one more
    EXPECT_EQ(linesOf("a.step").size(), 3u);
    // With time scaled to zero no time reaches the physics steps, so the count stays at 3 although
    // 0.1 s would be worth five steps.
    w->time().timeScale = 0;
    w->frame(0.1f);
    EXPECT_EQ(linesOf("a.step").size(), 3u);
    w->time().timeScale = 1;
    // Uncapped, 10 s at 0.02 s a step would be 500 steps in one frame.
    w->frame(10.0f);  // capped to maxFrameTime, then to maxStepsPerFrame
    EXPECT_EQ(linesOf("a.step").size(), 3u + static_cast<size_t>(w->time().maxStepsPerFrame));
    EXPECT_FLOAT_EQ(w->time().unscaledDeltaTime, w->time().maxFrameTime);
}

TEST(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Faulty : eng::Component {
        eng::Ref<eng::SceneObject> missing;
        // The reference is never set, and following an empty Ref throws, so this hook fails each
        // time it runs.
        void onFrame() override { missing->setActive(false); }
    };
    auto w = probe::makeWorld("lifecycle_throw");
    // Created before "good", so the throw comes first in scene order and the later probe shows
    // whether the rest of the frame still ran.
    w->createObject("bad").addComponent<Faulty>();
    w->createObject("good").addComponent<Probe>().label = "g";
    eng::LogCapture log;
    w->frame(kFrame);
    EXPECT_TRUE(log.contains("onFrame")) << log.text();
    EXPECT_TRUE(log.contains("'bad'"));
    EXPECT_EQ(linesOf("g.frame").size(), 1u);
}

TEST(Lifecycle, ParentHooksSeeTheirActiveChildrenAsActive) {
    struct Looker : eng::Component {
        void onCreate() override { sawOnCreate = object().getComponentInChildren<Probe>() != nullptr; }
        void onActivate() override { sawOnActivate = object().getComponentInChildren<Probe>() != nullptr; }
        bool sawOnCreate = false, sawOnActivate = false;
    };
    auto w = probe::makeWorld("lifecycle_children");
    auto& parent = w->createObject("parent");
    // Held inactive so that the Looker's hooks wait until the child exists. The search skips
    // inactive children by default, so finding the Probe proves the child already counted as
    // active when its parent's hooks ran.
    parent.setActive(false);
    auto& looker = parent.addComponent<Looker>();
    w->createObject("child", &parent).addComponent<Probe>();
    parent.setActive(true);
    EXPECT_TRUE(looker.sawOnCreate);
    EXPECT_TRUE(looker.sawOnActivate);
}
