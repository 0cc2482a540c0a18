// The script and the autopilot share the finger: the script's taps are timed in
// frames spent outside the stages, so a tap after a flight of any length lands
// where it was meant to.
#include <gtest/gtest.h>

#include "app/shared_finger.h"
#include "tests/game_world.h"

TEST(SharedFinger, TheScriptsClockStandsStillWhileAStagePlays) {
    auto w = gametest::makeWorld("shared_finger");
    auto script = std::make_shared<eng::ScriptedInput>();
    eng::InputEvent tap;
    tap.kind = eng::InputEvent::Kind::PointerDown;
    tap.position = {100, 200};
    script->add(5, tap);
    app::SharedFinger finger(*w, script, {});
    std::vector<eng::InputEvent> out;
    std::uint64_t frame = 0;
    auto poll = [&](int frames) {
        out.clear();
        for (int i = 0; i < frames; ++i) finger.poll(++frame, out);
    };
    ASSERT_TRUE(w->loadSceneNow("AUTO_RANGE"));
    poll(3);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_18"));  // a stage without a plane: the autopilot keeps its finger up
    poll(40);
    EXPECT_TRUE(out.empty()) << "the script's tap came during the stage";
    ASSERT_TRUE(w->loadSceneNow("AUTO_RANGE"));
    poll(1);
    EXPECT_TRUE(out.empty()) << "the frames in the stage counted for the script";
    poll(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, tap.position);
}

TEST(SharedFinger, TheAutopilotTapsEitherEndPanelBackToTheLobby) {
    struct Case {
        bool dodge;
        const char* panel;  // the end panel it must have come through
    };
    for (const Case c : {Case{true, "MISSION_CLEAR_IMG"}, Case{false, "DEAD_PANNEL"}}) {
        SCOPED_TRACE(c.panel);
        auto w = gametest::makeWorld(std::string("shared_finger_") + c.panel);
        app::AutopilotSettings pilot;
        pilot.dodge = c.dodge;
        pilot.tapThroughEndPanels = true;
        w->setInputSource(std::make_shared<app::SharedFinger>(*w, std::make_shared<eng::ScriptedInput>(), pilot));
        ASSERT_TRUE(w->loadSceneNow("A_STAGE_1"));
        bool seen = false;
        for (int i = 0; i < 30000 && w->activeSceneName() != "LOBBY"; ++i) {
            w->frame(gametest::kFrame);
            seen = seen || w->find(c.panel);
        }
        EXPECT_TRUE(seen);
        EXPECT_EQ(w->activeSceneName(), "LOBBY");
    }
}
