/*
 * Checks the controls a player meets around a stage: the failure panel, the pause and sound
 * buttons, and the next and replay buttons. Most tests script touches at absolute frame numbers,
 * run the stage to a chosen frame and read the time scale, the visible objects and the record. The
 * order of touches matters because pausing, steering and the menu buttons all act on the same pace
 * of time. Scene changes are followed through the slow-motion fade, including loads that fail and
 * must leave the old stage usable.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "effects/sound.h"

#include "effects/fade.h"
#include "stage/dead_pannel.h"
#include "stage/mc_button.h"
#include "stage/pouse.h"
#include "tests/stage/clear_stage.h"

using cleartest::objectNamed;
using cleartest::Stage;

namespace {
// The path is relative to DEAD_PANNEL_1, with slashes between child names. It must lead to an
// object that carries a TextLabel, because the result is dereferenced unchecked.
eng::TextLabel& labelOf(eng::World& w, const char* path) {
    return *objectNamed(w, "DEAD_PANNEL_1")->findChild(path)->getComponent<eng::TextLabel>();
}
}  // namespace

// ---------------------------------------------------------------- failure panel

TEST(FailurePanel, PaysFromTheRecordAsLastSavedAndDropsUnsavedChanges) {
    struct Case {
        const char* what;
        bool savedBefore;
        float purseAfter;
    };
    // The purse starts at 400 and gains 10000 in memory only. With a file the panel goes back to
    // the saved 400 and ends at 1858; without one it keeps the 10400 and ends at 11858.
    const Case cases[] = {
        {"the file holds the purse before the stage", true, 400 + 1458},
        {"no file to read: the record in memory is used", false, 10400 + 1458},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s("menu_reread");
        // Has to come before the coins are added, or the file would hold 10400 and both cases
        // would end alike.
        if (c.savedBefore) data::saveRecord();
        s.record().coin += 10000;  // the diagnostic coin button, never saved
        s.levels().COIN_SCORE = 1000;
        s.activateFailure();
        EXPECT_NEAR(s.record().coin, c.purseAfter, 1e-3f);
        // The panel saves after paying, so file and memory agree again whichever record it started
        // from.
        EXPECT_NEAR(s.saved().coin, c.purseAfter, 1e-3f);
        EXPECT_EQ(s.record().TOTAL_SCORE, 1000);
    }
}

TEST(FailurePanel, ClosesTheStageWithoutTouchingStarsOrProgress) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "normal");
        Stage s("menu_failure", "A_STAGE_10", hard);
        s.activateFailure();
        EXPECT_FALSE(s.shown("POUSE"));
        // The panel moves this object to a fixed place, so its position shows that the panel has
        // closed the stage.
        EXPECT_EQ(s.w->find("NO_TOUCH_BUTTON")->transform().position(), eng::Vec3(555, 1, 20));
        EXPECT_FALSE(s.w->mainCamera()->postProcessing);
        EXPECT_EQ(labelOf(*s.w, "DEAD_PANNEL/NOW_Stage_NUMBER_TXT").text, "10");
        const eng::Color tint = hard ? stage::kHardTint : eng::Color(1, 1, 1, 1);
        for (const char* t : {"NOW_Stage_NUMBER_TXT", "NOW_Stage_NUMBER_1_TXT", "MISSION_FAIL_TXT"})
            EXPECT_EQ(labelOf(*s.w, (std::string("DEAD_PANNEL/") + t).c_str()).color, tint) << t;
        const data::PlayerData saved = s.saved();
        EXPECT_EQ(saved.STAR_TOTAL, 0);
        EXPECT_EQ(saved.FINAL_NUM, 0);
        // The normal and the hard entry are added together so that one check covers both
        // difficulties: a failure may write to neither.
        EXPECT_EQ(saved.ST_CLEAR_1_NUMBER[10] + saved.H_ST_CLEAR_1_NUMBER[10], 0);
    }
}

// ---------------------------------------------------------------- pause and sound

TEST(PauseButton, PausingFreezesTheGameAndResumingRunsAtATenthUntilTheNextTouch) {
    Stage s("menu_pause");
    EXPECT_EQ(s.w->find("POUSE")->findChild("NOW_Stage_NUMBER_TXT")->getComponent<eng::TextLabel>()->text, "10");
    // A tap presses at the given frame and releases at the next, so this one is complete at frame
    // 4. Frames go on counting while the time scale is 0, which is why runTo still gets through
    // the pause.
    s.tap(3, cleartest::kPauseButton);
    s.tap(6, cleartest::kEmptySky);  // while paused a touch cannot restart time
    s.tap(10, cleartest::kPauseButton);
    // A press without a release: the finger stays down, so the full pace is still in force when
    // frame 60 is checked.
    s.finger->add(60, {cleartest::Kind::PointerDown, cleartest::kEmptySky, eng::Key::Space});

    s.runTo(4);
    EXPECT_EQ(s.w->time().timeScale, 0);
    EXPECT_TRUE(s.shown("PANNEL"));
    s.runTo(8);
    EXPECT_EQ(s.w->time().timeScale, 0);
    s.runTo(11);
    EXPECT_FALSE(s.shown("PANNEL"));
    EXPECT_FLOAT_EQ(s.w->time().timeScale, 0.1f);
    s.runTo(59);
    EXPECT_FLOAT_EQ(s.w->time().timeScale, 0.1f);
    s.runTo(60);
    EXPECT_EQ(s.w->time().timeScale, 1);
}

TEST(PauseButton, TheSoundSwitchFlipsThePreferenceAndTheGlobalPause) {
    struct Case {
        const char* stored;  // null: no key yet
        bool pausedAtStart;
        const char* afterTap;
    };
    // A missing key counts as sound on, so the first tap stores OFF just as it does after ON.
    const Case cases[] = {{nullptr, false, "OFF"}, {"ON", false, "OFF"}, {"OFF", true, "ON"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // These short-lived worlds only prepare the stored preference. The second one and the
        // stage below keep the data, since a fresh start would drop the value again.
        gametest::makeWorld("menu_sound")->preferences().deleteKey(effects::kSoundSwitchKey);
        if (c.stored) gametest::makeWorld("menu_sound", true)->preferences().setString(effects::kSoundSwitchKey, c.stored);
        Stage s("menu_sound", "A_STAGE_10", false, /*keepData=*/true);
        s.runTo(2);
        EXPECT_EQ(s.w->audio().paused, c.pausedAtStart);
        EXPECT_EQ(s.shown("IMG_ON"), !c.pausedAtStart);
        EXPECT_EQ(s.shown("IMG_OFF"), c.pausedAtStart);

        s.tap(3, cleartest::kSoundButton);
        s.runTo(5);
        const bool off = std::string(c.afterTap) == "OFF";
        EXPECT_EQ(s.w->preferences().getString(effects::kSoundSwitchKey), c.afterTap);
        EXPECT_EQ(s.w->audio().paused, off);
        EXPECT_EQ(s.shown("IMG_ON"), !off);
        EXPECT_EQ(s.shown("IMG_OFF"), off);
        EXPECT_FALSE(s.shown("PANNEL"));  // the sound switch alone does not pause
    }
}

TEST(PauseButton, TheSimplePauseTogglesOnPress) {
    Stage s("menu_pause_low");
    s.steering().setEnabled(false);  // a scene without steering: the press would otherwise set the finger-down pace
    eng::SceneObject& button = *s.w->find("POUSE");
    // The scene's own POUSE would answer the same press, so it is switched off and POUSE_LOW is
    // left alone on the button.
    button.getComponent<POUSE>()->setEnabled(false);
    button.addComponent<POUSE_LOW>().PANNEL = objectNamed(*s.w, "PANNEL");
    s.finger->add(3, {cleartest::Kind::PointerDown, cleartest::kPauseButton, eng::Key::Space});
    s.finger->add(5, {cleartest::Kind::PointerUp, cleartest::kPauseButton, eng::Key::Space});
    s.finger->add(8, {cleartest::Kind::PointerDown, cleartest::kPauseButton, eng::Key::Space});
    // The panel is already up in the frame of the press, before the release at 5. The second press
    // returns time to 1, not to the tenth that POUSE leaves behind.
    s.runTo(3);
    EXPECT_TRUE(s.shown("PANNEL"));
    EXPECT_EQ(s.w->time().timeScale, 0);
    s.runTo(8);
    EXPECT_FALSE(s.shown("PANNEL"));
    EXPECT_EQ(s.w->time().timeScale, 1);
}

// ---------------------------------------------------------------- menu buttons

TEST(MenuButtons, NextStageFadesToBlackInSlowMotionAndLoadsTheFollowingStage) {
    Stage s("menu_next");
    EXPECT_EQ(objectNamed(*s.w, "BLACK_SCREEN")->getComponent<FADE>()->SPEED, 17);
    // The button goes to the stage after FINAL_ST_NUM, here 42, and not to the one after the
    // loaded stage 10.
    s.clear().FINAL_ST_NUM = 41;
    s.tap(3, cleartest::kNextButton);
    s.runTo(4);
    EXPECT_FLOAT_EQ(s.steering().TIME_SPEED, 0.1f);
    EXPECT_FLOAT_EQ(s.steering().TIME_SPEED_STOP, 0.1f);
    EXPECT_EQ(s.record().ST_NUMBER_d, "A_STAGE_42");
    s.runTo(30);  // 0.05 s of game time is 0.5 s at a tenth
    EXPECT_FALSE(s.shown("BLACK_SCREEN"));
    // The half second counts from the tap at frames 3 and 4, so the black screen is due around
    // frame 34: still hidden at 30, shown at 40. The old scene stays loaded while it darkens.
    s.runTo(40);
    EXPECT_TRUE(s.shown("BLACK_SCREEN"));
    EXPECT_EQ(s.w->activeSceneName(), "A_STAGE_10");
    s.runTo(90);
    EXPECT_EQ(s.w->activeSceneName(), "A_STAGE_42");
    EXPECT_EQ(s.record().ST_NUMBER_d, "A_STAGE_42");
}

TEST(MenuButtons, ReplayLoadsTheStageAfresh) {
    Stage s("menu_replay", "A_STAGE_42");
    // The scene has the same name before and after, so the name cannot prove a reload. The Ref
    // going null shows that the old objects were destroyed, and the last check finds their
    // replacement.
    eng::Ref<eng::SceneObject> oldButton = s.w->find("REPLAY_BUTTON");
    s.tap(3, cleartest::kReplayButton);
    s.runTo(120);
    EXPECT_EQ(oldButton, nullptr);
    EXPECT_EQ(s.w->activeSceneName(), "A_STAGE_42");
    EXPECT_TRUE(s.w->find("REPLAY_BUTTON"));
}

TEST(MenuButtons, WithNoSceneForTheNextStageTheNextButtonLeavesTheMenuUsable) {
    eng::LogCapture log;
    Stage s("menu_last", "A_STAGE_42");
    s.record().ST_NUMBER_d = "A_STAGE_42";
    s.activateClear();
    ASSERT_TRUE(s.shown("NEXT_BUTTON"));
    // Set after activateClear(), so it overrides whatever the panel has stored and makes the
    // button ask for stage 50.
    s.clear().FINAL_ST_NUM = 49;  // no stage 50 (the last stage leads to the flight home)
    s.tap(3, cleartest::kNextButton);
    s.runTo(120);
    EXPECT_TRUE(log.contains("A_STAGE_50"));
    EXPECT_EQ(s.w->activeSceneName(), "A_STAGE_42");
    EXPECT_FALSE(s.shown("BLACK_SCREEN"));
    EXPECT_LT(objectNamed(*s.w, "BLACK_SCREEN")->getComponent<FADE>()->color.a, 0.01f);
    EXPECT_EQ(s.w->time().timeScale, 1);  // the clear's pace, the finger up
    // The button had slowed both values to 0.1 for the fade. A failed load must put them back, or
    // the stage would go on in slow motion, and it must also restore the stage name in the record.
    EXPECT_EQ(s.steering().TIME_SPEED, 1);
    EXPECT_EQ(s.steering().TIME_SPEED_STOP, 1);
    EXPECT_EQ(s.record().ST_NUMBER_d, "A_STAGE_42");

    eng::Ref<eng::SceneObject> oldButton = s.w->find("REPLAY_BUTTON");
    // Frame numbers are absolute, so later taps have to lie beyond the frame already reached: 130
    // after 120, and 270 after 260.
    s.tap(130, cleartest::kNextButton);  // still answers, and fails the same way
    s.runTo(260);
    EXPECT_FALSE(s.shown("BLACK_SCREEN"));
    EXPECT_EQ(s.w->time().timeScale, 1);
    s.tap(270, cleartest::kReplayButton);
    s.runTo(400);
    EXPECT_EQ(oldButton, nullptr);  // replay went through
}

TEST(MenuButtons, ALoadAbandonedOnABrokenSceneFileAlsoLiftsTheFade) {
    // The test needs a scene file it can spoil, so it builds its own asset folder and its own
    // world in place of Stage.
    const auto root = gametest::dataDirFor("menu_broken_assets");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    // A good copy comes first, under a stage number of its own, so that the scene can be loaded
    // once and the replay button exists.
    std::filesystem::copy_file(std::string(SKY_TEST_DIR) + "/assets/scenes/A_STAGE_42.json", root / "scenes/A_STAGE_49.json");
    eng::WorldSettings settings;
    settings.assetRoots = {SKY_ASSET_DIR, std::string(SKY_TEST_DIR) + "/assets", root};
    settings.dataDir = gametest::dataDirFor("menu_broken");
    std::filesystem::remove_all(settings.dataDir);
    eng::World w(settings);
    // Must precede the load, because the scene's components are created from the types registered
    // here.
    game::registerComponents(w.registry());
    auto finger = std::make_shared<eng::ScriptedInput>();
    w.setInputSource(finger);
    ASSERT_TRUE(w.loadSceneNow("A_STAGE_49"));
    // Spoiled only after the first load, so replay finds a file but cannot build the scene from
    // it. The unnamed stream closes at the end of the statement, which puts the text on disk
    // before the tap.
    std::ofstream(root / "scenes/A_STAGE_49.json") << "{ \"name\": \"A_STAGE_49\", \"objects\": [ { \"bad\": 1 } ] }";

    finger->add(3, {cleartest::Kind::PointerDown, cleartest::kReplayButton, eng::Key::Space});
    finger->add(4, {cleartest::Kind::PointerUp, cleartest::kReplayButton, eng::Key::Space});
    eng::Ref<eng::SceneObject> button = w.find("REPLAY_BUTTON");
    gametest::frames(w, 120);
    // The old button is still alive, so the running scene was not torn down for a load that
    // failed.
    EXPECT_TRUE(button);
    EXPECT_FALSE(objectNamed(w, "BLACK_SCREEN")->activeSelf());
    EXPECT_FLOAT_EQ(w.time().timeScale, 0.1f);  // the stage's own finger-up pace
    EXPECT_FLOAT_EQ(gametest::componentOn<PP_CTRL>(w, "PLAYER_CTRL")->TIME_SPEED, 1);
    std::filesystem::remove_all(root);
}
