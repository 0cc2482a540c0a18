// The back key (Escape, a phone's back button): one press acts once, on the
// first claimant of its frame, and a BackButton answers it as a tap would.
#include <gtest/gtest.h>

#include "engine/back_button.h"
#include "tests/engine/probe.h"

namespace {

using Kind = eng::InputEvent::Kind;

struct Rig {
    std::unique_ptr<eng::World> world = probe::makeWorld("back_key");
    std::shared_ptr<eng::ScriptedInput> keys = std::make_shared<eng::ScriptedInput>();
    Rig() { world->setInputSource(keys); }
    eng::SceneObject& button(const std::string& label) {
        eng::SceneObject& o = world->createObject(label);
        o.addComponent<probe::Probe>().label = label;
        o.addComponent<eng::BackButton>();
        return o;
    }
    void escape(std::uint64_t frame) {
        keys->add(frame, {Kind::KeyDown, {0, 0}, eng::Key::Escape});
        keys->add(frame + 1, {Kind::KeyUp, {0, 0}, eng::Key::Escape});
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world->frame(1.0f / 60);
    }
};

TEST(BackKey, OnePressTapsOnlyTheFirstLiveBackButtonAndOnlyOnce) {
    Rig r;
    r.button("first");
    eng::SceneObject& second = r.button("second");
    r.escape(3);
    r.run(8);
    EXPECT_EQ(probe::linesOf("first.tap").size(), 1u) << "held down, the key does not repeat";
    EXPECT_TRUE(probe::linesOf("second.tap").empty()) << "one press never acts twice";

    // With the first gone, the next press falls to the second; a Space press is no back.
    r.world->find("first")->setActive(false);
    r.keys->add(10, {Kind::KeyDown, {0, 0}, eng::Key::Space});
    r.escape(12);
    r.run(8);
    EXPECT_EQ(probe::linesOf("first.tap").size(), 1u);
    EXPECT_EQ(probe::linesOf("second.tap").size(), 1u);
    (void)second;
}

TEST(BackKey, ClaimIsOncePerPressForComponentsThatListenThemselves) {
    Rig r;
    r.escape(2);
    r.run(1);
    eng::Input& in = r.world->input();
    EXPECT_FALSE(in.backPressed());
    r.run(1);
    EXPECT_TRUE(in.backPressed());
    EXPECT_TRUE(in.claimBack());
    EXPECT_FALSE(in.claimBack());
    EXPECT_TRUE(in.backPressed()) << "a claimed press is still seen as pressed";
    r.run(1);
    EXPECT_FALSE(in.claimBack()) << "the press belongs to its own frame";
}

}  // namespace
