// The settings panel's ways out, and the options screen: each option is stored
// and takes effect at once, and the controls row never fails.
#include <gtest/gtest.h>

#include "effects/options.h"
#include "effects/sound.h"
#include "lobby/options_screen.h"
#include "lobby/scene_lookup.h"
#include "tests/lobby/lobby_world.h"

namespace {

// The lobby with the settings panel opened by its button, and the finger that opened it.
struct Lobby {
    // The finger keeps a reference to the world, so the world comes first: members are destroyed
    // in reverse order, and the finger goes before the world it refers to.
    std::unique_ptr<eng::World> w;
    std::unique_ptr<lobbytest::Finger> finger;
};

Lobby lobbyWithSettingsOpen(const std::string& test) {
    Lobby l{lobbytest::worldOn(test, "LOBBY", {{"LANGUAGE", 1}}), nullptr};
    gametest::frames(*l.w, 2);
    // Making the finger replaces the world's input source with its own. Returning the struct moves
    // only the pointers, so the world stays at its address and the finger's reference holds.
    l.finger = std::make_unique<lobbytest::Finger>(*l.w);
    l.finger->tap("SETTING");
    EXPECT_NE(l.w->find("SETTING_PL"), nullptr);
    return l;
}

}  // namespace

TEST(LobbySettings, TheCloseButtonBackAndATapBesideThePanelCloseIt) {
    struct Way {
        const char* what;
        void (*close)(lobbytest::Finger&, eng::World&);
    };
    // None of the lambdas captures anything, which lets them convert to the plain function pointer
    // in Way; the finger and the world come in as arguments.
    const Way ways[] = {
        {"close button", [](lobbytest::Finger& f, eng::World&) { f.tap("SETTING_CLOSE"); }},
        {"back", [](lobbytest::Finger& f, eng::World&) { f.escape(); }},
        {"a tap beside the panel", [](lobbytest::Finger& f, eng::World&) {
             // A fixed pixel, not an object's place, so it depends on the panel's layout and the
             // screen size; a panel grown over this point would turn the tap into one on the
             // panel.
             f.pressMoveRelease({292, 1010}, {292, 1010});  // below the panel, above the hangar's buttons
         }},
        {"a tap on the hangar's map button behind it", [](lobbytest::Finger& f, eng::World& w) {
             // The map button is looked up while the panel still covers it, so the press lands on
             // the panel's side of the same pixel.
             const eng::Vec2 map = f.pixelOf("NEXT");
             f.pressMoveRelease(map, map);
             // The rig travels to the map when the button gets the tap, so a height still at 0
             // shows that the tap closed the panel and did nothing else.
             EXPECT_EQ(w.find("LOBBY_RIG")->transform().localPosition().y, 0) << "the tap went through";
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Every way starts from a new world, so a panel left open by one way cannot spoil the
        // next.
        Lobby l = lobbyWithSettingsOpen("settings_close");
        eng::World* w = l.w.get();
        lobbytest::Finger* finger = l.finger.get();
        way.close(*finger, *w);
        EXPECT_EQ(w->find("SETTING_PL"), nullptr);
        // The button toggles the panel. If a way of closing hid the panel but left it counted as
        // open, this tap would only close it again and the next check would fail.
        finger->tap("SETTING");  // one tap opens it again
        EXPECT_NE(w->find("SETTING_PL"), nullptr);
    }
}

TEST(LobbySettings, ATapOnThePanelKeepsItAndBackClosesTheTopmostPageFirst) {
    Lobby l = lobbyWithSettingsOpen("settings_layers");
    eng::World* w = l.w.get();
    lobbytest::Finger* finger = l.finger.get();
    finger->tap("MUSIC_LABEL");  // the panel's face, no control there
    ASSERT_NE(w->find("SETTING_PL"), nullptr);
    finger->tap("OPTIONS_BT");
    ASSERT_NE(w->find("OPTIONS_PL"), nullptr);
    EXPECT_EQ(w->find("SETTING_PAGE"), nullptr) << "the options take the first page's place";
    finger->tap("OPT_LANGUAGE");
    ASSERT_NE(w->find("LANG_PL"), nullptr);
    // Three layers are open here: the panel, its options and the language page. One press of back
    // may close just the top one, so the options must still be there afterwards and go only with
    // the second press.
    finger->escape();
    EXPECT_EQ(w->find("LANG_PL"), nullptr);
    EXPECT_NE(w->find("OPTIONS_PL"), nullptr);
    finger->escape();
    EXPECT_EQ(w->find("OPTIONS_PL"), nullptr);
    EXPECT_NE(w->find("SETTING_PAGE"), nullptr);
    finger->tap("SAVE_BT");
    ASSERT_NE(w->find("SAVE_PL"), nullptr);
    finger->escape();
    EXPECT_EQ(w->find("SAVE_PL"), nullptr);
    EXPECT_NE(w->find("SETTING_PL"), nullptr);
    // Closed from the options screen, the panel opens again on its first page.
    finger->tap("OPTIONS_BT");
    // This closes the whole panel while the options are still its current page, which sets up the
    // check that opening starts over on the first page.
    finger->tap("SETTING_CLOSE");
    finger->tap("SETTING");
    EXPECT_NE(w->find("SETTING_PAGE"), nullptr);
    EXPECT_EQ(w->find("OPTIONS_PL"), nullptr);
}

TEST(LobbyOptions, EachSwitchIsStoredAndTakesEffectAtOnce) {
    Lobby l = lobbyWithSettingsOpen("options_switches");
    eng::World* w = l.w.get();
    lobbytest::Finger* finger = l.finger.get();
    finger->tap("OPTIONS_BT");
    // One switch of the options screen: the button to tap, a reader for the setting it stores, and
    // the value that reader gives on a new record.
    struct Row {
        const char* button;
        bool (*stored)(eng::World&);
        bool before;
    };
    // The flash setting is a strength, not a switch, so its reader counts anything below 1 as
    // reduced. The checks after the loop rely on every row having been flipped exactly once.
    const Row rows[] = {
        {"OPT_SCREEN_SHAKE", effects::screenShakeOn, true},
        {"OPT_REDUCED_FLASHES", [](eng::World& w) { return effects::flashStrength(w) < 1; }, false},
        {"OPT_PALETTE", effects::colourSafePalette, false},
        {"OPT_TEXT_SIZE", effects::largeText, false},
        {"OPT_FULL_SCREEN", effects::fullScreen, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        EXPECT_EQ(r.stored(*w), r.before);
        // The button's ON and OFF children show the state. After the tap both are checked, so a
        // button that lights the two together, or neither, fails.
        EXPECT_EQ(w->find(r.button)->findChild("ON")->activeSelf(), r.before);
        finger->tap(r.button);
        EXPECT_EQ(r.stored(*w), !r.before);
        EXPECT_EQ(w->find(r.button)->findChild("ON")->activeSelf(), !r.before);
        EXPECT_EQ(w->find(r.button)->findChild("OFF")->activeSelf(), r.before);
    }
    EXPECT_FLOAT_EQ(w->screen().textScale, effects::kLargeTextScale) << "large text from the next frame drawn";
    // The request is optional, so an empty one, where nothing was asked of the window, differs
    // from a request for false.
    EXPECT_EQ(w->screen().windowFullScreenRequest, std::optional(true)) << "asked of the window";
    EXPECT_FLOAT_EQ(effects::flashStrength(*w), effects::kReducedFlash);
    // A second tap must bring the scale back to 1, which shows that the switch works both ways.
    finger->tap("OPT_TEXT_SIZE");
    EXPECT_FLOAT_EQ(w->screen().textScale, 1);
}

TEST(LobbyOptions, ADragAlongASliderSetsItsVolumeAndBothPagesAgree) {
    Lobby l = lobbyWithSettingsOpen("options_slider");
    eng::World* w = l.w.get();
    lobbytest::Finger* finger = l.finger.get();
    OPTION_SLIDER& music = *w->find("MUSIC_SLIDER")->getComponent<OPTION_SLIDER>();
    EXPECT_FLOAT_EQ(music.value(), 0.7f) << "the hub's default before the player chose";
    const eng::Vec2 at = finger->pixelOf("MUSIC_SLIDER");  // the middle of the track
    // The press lands 40 pixels right of the middle and the drag ends far outside the track, so
    // the value must stop at exactly 0 and not go negative.
    finger->pressMoveRelease({at.x + 40, at.y}, {at.x - 4000, at.y});  // dragged past the left end
    EXPECT_FLOAT_EQ(music.value(), 0);
    EXPECT_FLOAT_EQ(w->audio().musicVolume, 0);
    // A press without a drag also sets the value: the middle of the track gives about 0.5. The
    // tolerance is just over one percent, the step in which the label shows it.
    finger->pressMoveRelease(at, at);
    EXPECT_NEAR(music.value(), 0.5f, 0.011f);
    EXPECT_NEAR(w->audio().musicVolume, 0.5f, 0.011f);
    EXPECT_EQ(w->find("MUSIC_VALUE")->getComponent<eng::TextLabel>()->text, "50%");
    // The knob's position is relative to the track, with 0 in the middle, so half volume puts it
    // there.
    EXPECT_NEAR(music.KNOB->localPosition().x, 0, 0.05f);
    // The effects slider is its own; the options screen's music slider shows the same volume.
    EXPECT_FLOAT_EQ(w->audio().effectsVolume, 1);
    finger->tap("OPTIONS_BT");
    // This is another slider object on another page. It was never touched, so it can only agree by
    // reading the stored volume.
    EXPECT_NEAR(w->find("OPT_MUSIC_SLIDER")->getComponent<OPTION_SLIDER>()->value(), 0.5f, 0.011f);
    EXPECT_NEAR(effects::musicVolume(*w), 0.5f, 0.011f);
}

// With the controls screen in the game the row opens it; without one it says so and the lobby stays.
TEST(LobbyOptions, TheControlsRowOpensTheControlsScreenOrSaysItIsComing) {
    Lobby l = lobbyWithSettingsOpen("options_controls");
    eng::World* w = l.w.get();
    lobbytest::Finger* finger = l.finger.get();
    finger->tap("OPTIONS_BT");
    finger->tap("OPT_CONTROLS");
    gametest::frames(*w, 2);
    // Both outcomes are valid, depending on whether the scene exists. Once the controls scene is
    // active the lobby's objects are no longer the ones to check, hence the early return.
    if (w->hasScene(lobby::kControlsScene)) {
        EXPECT_EQ(w->activeSceneName(), lobby::kControlsScene);
        return;
    }
    EXPECT_EQ(w->activeSceneName(), "LOBBY");
    EXPECT_NE(w->find("OPT_COMING_SOON"), nullptr);
    // Long enough for the notice to go away by itself, without a tap, while the options stay open.
    lobbytest::runFor(*w, 1.6f);
    EXPECT_EQ(w->find("OPT_COMING_SOON"), nullptr);
    EXPECT_NE(w->find("OPTIONS_PL"), nullptr);
}
