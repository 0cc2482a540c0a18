// The lobby's small components, the settings panel, the test buttons and the
// store link.
#include <gtest/gtest.h>

#include "data/settings_buttons.h"
#include "lobby/scene_lookup.h"
#include "lobby/scenery.h"
#include "lobby/settings.h"
#include "services/game_manager.h"
#include "services/scripted_platform.h"
#include "tests/lobby/lobby_world.h"

namespace {

// Records links instead of opening them, for the life of one test.
struct LinkRecorder {
    std::vector<std::string> opened;
    eng::LinkOpener previous;
    LinkRecorder() {
        // setLinkOpener hands back the opener it replaces. The lambda holds this recorder's
        // address, so the recorder must stay where it was made for as long as it is installed.
        // Returning true reports the link as opened, which openExternalLink passes on to its
        // caller.
        previous = eng::setLinkOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener is shared by all tests in the process; left in place, it would write into a
    // recorder that no longer exists.
    ~LinkRecorder() { eng::setLinkOpener(previous); }
};

}  // namespace

TEST(LobbyScenery, TheLobbyPlaneFiresEveryHalfSecondCyclingThroughFourShots) {
    auto w = lobbytest::worldOn("scenery_fire", "LOBBY");
    LOBBY_PP_ANI& gun = *gametest::componentOn<LOBBY_PP_ANI>(*w, "LOBBY_GUN");
    // The times below are worked out from a delay of 0.5 s. If the scene's value changes, the test
    // stops here and not at a puzzling later check.
    ASSERT_FLOAT_EQ(gun.DELEY_TIME, 0.5f);
    gametest::frames(*w, 1);
    // 0.45 s is just short of the first shot at 0.5 s; the next 0.07 s carry the clock to about
    // 0.52 s, just past it.
    lobbytest::runFor(*w, 0.45f);
    EXPECT_FALSE(gun.WP1->activeSelf());
    lobbytest::runFor(*w, 0.07f);
    EXPECT_TRUE(gun.WP1->activeSelf());
    EXPECT_FALSE(gun.WP2->activeSelf());
    lobbytest::runFor(*w, 2.0f);  // the fifth shot at 2.5 s is WP1 again, from the gun
    // Some 2.52 s have passed, so the shot fired at 2.5 s is only hundredths of a second old and
    // lies within a tenth of a second's flight of the gun. The same object still flying from its
    // first launch at 0.5 s would be about two seconds away.
    EXPECT_LT(glm::length(gun.WP1->transform().localPosition()), gun.SPEED * 0.1f);
}

TEST(LobbyScenery, AShotReachingTheBoundaryVanishesUntilItsTurn) {
    auto w = lobbytest::worldOn("scenery_boundary", "LOBBY");
    LOBBY_PP_ANI& gun = *gametest::componentOn<LOBBY_PP_ANI>(*w, "LOBBY_GUN");
    gametest::frames(*w, 1);
    // The boundary stands just below the hint's bubble, a short way above the plane.
    const float reach = (lobby::findAny(*w, "SHOT_END")->transform().position().y - 0.25f) -
                        gun.transform().position().y;
    // These two limits make the timing below valid. At 0.52 s the shot has flown for about 0.02 s
    // and must not have reached the boundary yet; 0.3 s later it must have passed it.
    ASSERT_GT(reach, gun.SPEED * 0.06f);
    ASSERT_LT(reach, gun.SPEED * 0.3f);
    lobbytest::runFor(*w, 0.52f);
    ASSERT_TRUE(gun.WP1->activeSelf());
    lobbytest::runFor(*w, 0.3f);  // past the boundary
    EXPECT_FALSE(gun.WP1->activeSelf());
    // The clock is now near 1.07 s, past the second shot at 1.0 s. WP1 is due again only with the
    // fifth shot at 2.5 s, so it must still be hidden.
    lobbytest::runFor(*w, 0.25f);  // the second shot's turn; the first waits for its own
    EXPECT_FALSE(gun.WP1->activeSelf());
    EXPECT_TRUE(gun.WP2->activeSelf());
}

TEST(LobbyScenery, DialogueTextFollowsTheLanguageAndKeepsTheSceneTextWithoutOne) {
    // 0 to 3 each have a text of their own; 99 stands for a stored language that has none.
    for (int language : {0, 1, 2, 3, 99}) {
        SCOPED_TRACE(language);
        auto w = lobbytest::worldOn("scenery_talk", "LOBBY", {{"LANGUAGE", language}});
        gametest::frames(*w, 2);
        const char* expected[] = {"기체를 골라 강화하세요!", "Pick a plane and upgrade it!", "機体を選んで強化しよう!",
                                  "选好战机，升级它吧！", "Pick a plane and upgrade it!"};
        // 99 would run past the end of the array, so it is mapped to entry 4, whose wording is the
        // same as that for language 1.
        EXPECT_EQ(w->find("TALK_TXT")->getComponent<eng::TextLabel>()->text, expected[language == 99 ? 4 : language]);
        // The panel now rides with the camera.
        EXPECT_EQ(w->find("TALK_PANEL")->parent()->name(), "Main Camera");
        EXPECT_FLOAT_EQ(w->find("TALK_PANEL")->transform().localPosition().x, 0.8f);
    }
}

TEST(LobbyScenery, TheGuideBlinksOnItsTimings) {
    auto w = lobbytest::worldOn("scenery_face", "LOBBY");
    TARLK_GIRL& girl = *gametest::componentOn<TARLK_GIRL>(*w, "GIRL");
    // Checked before any frame has run, so the part must be hidden from the start. The later
    // checks fall at 0.3, 0.5, 1.5 and 1.7 s, each about 0.1 s away from the nearest change, so an
    // overshoot of a frame or so does not matter.
    EXPECT_FALSE(girl.FACE_PART_1->activeSelf());
    lobbytest::runFor(*w, 0.3f);  // shown from 0.2 to 0.4
    EXPECT_TRUE(girl.FACE_PART_1->activeSelf());
    lobbytest::runFor(*w, 0.2f);
    EXPECT_FALSE(girl.FACE_PART_1->activeSelf());
    lobbytest::runFor(*w, 1.0f);  // the next run: shown from 1.6 to 1.8
    EXPECT_FALSE(girl.FACE_PART_1->activeSelf());
    lobbytest::runFor(*w, 0.2f);
    EXPECT_TRUE(girl.FACE_PART_1->activeSelf());
}

TEST(LobbyScenery, TheStoreLinkCarriesTheConfiguredPackageIdAndRefusesOthers) {
    // Declared before the world, so it is destroyed after it and still catches a link opened while
    // the world shuts down.
    LinkRecorder links;
    auto w = lobbytest::worldOn("scenery_link", "LOBBY");
    URL_RATING* rating = lobby::findAny(*w, "RATE")->getComponent<URL_RATING>();
    ASSERT_NE(rating, nullptr);
    rating->RatingApp();
    ASSERT_EQ(links.opened.size(), 1u);
    EXPECT_EQ(links.opened[0], "market://details?id=" + rating->packageId);
    // Each entry breaks the form of a package id in its own way: empty, a space, shell characters,
    // an empty part between dots, a leading dot, a slash, letters outside ASCII. The count after
    // the loop must still be 1, so none of them reached the opener.
    for (const char* bad : {"", "a b", "x;rm -rf ~", "$(id)", "a..b", ".a", "a/b", "한국"}) {
        rating->packageId = bad;
        rating->RatingApp();
    }
    EXPECT_EQ(links.opened.size(), 1u);
    // Digits and underscores are allowed in an id. storeLink only builds the text, so this adds
    // nothing to the recorded links.
    EXPECT_EQ(lobby::storeLink("com.example_1.game"), "market://details?id=com.example_1.game");
}

TEST(LobbyScenery, OnlyPlainUrlsReachTheOpener) {
    LinkRecorder links;
    EXPECT_TRUE(eng::openExternalLink("market://details?id=a.b"));
    EXPECT_TRUE(eng::openExternalLink("https://example.org/x?y=1&z=2"));
    // Refused here are a missing or empty scheme, a scheme that does not begin with a letter, and
    // a space, line break or delete character in the rest. The count below shows that the opener
    // was never called for them.
    for (const char* bad : {"no scheme", "-x:y", "1a:b", "https://a b", "https://a\nb", "file:x\x7f", ":x"})
        EXPECT_FALSE(eng::openExternalLink(bad)) << bad;
    EXPECT_EQ(links.opened.size(), 2u);
}

TEST(LobbySettings, PanelButtonsOpenAndCloseTheirPanels) {
    auto w = lobbytest::worldOn("settings_panels", "LOBBY", {{"LANGUAGE", 1}});
    gametest::frames(*w, 2);
    lobbytest::Finger finger(*w);
    finger.tap("SETTING");
    ASSERT_NE(w->find("SETTING_PL"), nullptr);
    finger.tap("LANG_BT");
    ASSERT_NE(w->find("LANG_PL"), nullptr);
    finger.tap("LANG_BACK");
    EXPECT_EQ(w->find("LANG_PL"), nullptr);
    finger.tap("SAVE_BT");
    ASSERT_NE(w->find("SAVE_PL"), nullptr);
    finger.tap("SAVE_NO");
    EXPECT_EQ(w->find("SAVE_PL"), nullptr);
    // No page is open above the panel any more, so the button acts on the panel itself.
    finger.tap("SETTING");  // the same button closes the panel again
    EXPECT_EQ(w->find("SETTING_PL"), nullptr);
    finger.tap("SETTING");
    EXPECT_NE(w->find("SETTING_PL"), nullptr);
}

TEST(LobbySettings, CloudButtonsWhileSignedOutChangeNothingAndReloadReadsTheFile) {
    auto w = lobbytest::worldOn("settings_cloud", "LOBBY", {{"coin", 123}});
    auto signedOut = std::make_shared<services::ScriptedPlatform>();
    signedOut->signInSucceeds = false;
    // The scripted client goes in before the first frame, so the frames that follow run against a
    // sign-in that fails.
    GameManager::instance->setClient(signedOut);
    gametest::frames(*w, 2);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    // The settings panel is closed, so the button cannot be tapped by finger. findAny reaches
    // inactive objects too, and the handler is called directly.
    lobby::findAny(*w, "SAVE_YES")->getComponent<save1>()->onPointerDown();
    // The request to save is noted even though nobody is signed in; the sign-in flag stays off and
    // the record is untouched.
    EXPECT_TRUE(GameManager::instance->SAVE_ON);
    EXPECT_FALSE(GameManager::instance->GP_Sign_ON);
    EXPECT_FLOAT_EQ(data::record()->coin, 123);

    // The file still holds the 123 that worldOn wrote, so getting 123 back after the reload proves
    // that the value came from disk and not from memory.
    data::record()->coin = 5;  // in memory only
    delete_* reload = lobby::findAny(*w, "RELOAD")->getComponent<delete_>();
    reload->onPointerDown();
    EXPECT_FLOAT_EQ(data::record()->coin, 123);
    EXPECT_EQ(reload->level->text, "good");
}

TEST(LobbySettings, TestButtonsShowOnlyWhenTheDeveloperPreferenceIsOn) {
    for (int preference : {0, 1}) {
        SCOPED_TRACE(preference);
        auto w = lobbytest::worldOn("settings_cheats", "A_STAGE_1", {{"PP_NUMBER", 1}});
        // Set before the buttons are created and the first frames run, so the preference is
        // already there whenever they look at it.
        if (preference) w->preferences().setInt(data::kTestButtonsPreference, 1);
        eng::SceneObject& energy = w->createObject("CHEAT_ENERGY");
        energy.addComponent<SAVE_DELETE>().ENERGY_FULL = true;
        eng::SceneObject& speed = w->createObject("CHEAT_SPEED");
        speed.addComponent<SAVE_DELETE>().SPEED_UP = true;
        // The frames also give the stage time to put the player's plane in the scene, which the
        // energy check below looks up by its clone's name.
        gametest::frames(*w, 30);
        EXPECT_EQ(energy.activeSelf(), preference == 1);
        // With the preference off the button has hidden itself, and there is nothing more to try.
        if (!preference) continue;
        energy.getComponent<SAVE_DELETE>()->onPointerTap();
        speed.getComponent<SAVE_DELETE>()->onPointerTap();
        EXPECT_FLOAT_EQ(gametest::componentOn<PP_ENERGY>(*w, "PLAYER_PLANE_0(Clone)")->PP_ENEGY, 99999);
        EXPECT_FLOAT_EQ(gametest::componentOn<PP_CTRL>(*w, "PLAYER_CTRL")->TIME_SPEED, 3);
    }
}

TEST(LobbySettings, PressedButtonsShrinkAndComeBack) {
    auto w = lobbytest::worldOn("settings_scale", "LOBBY");
    gametest::frames(*w, 2);
    UI_SCALE& scale = *gametest::componentOn<UI_SCALE>(*w, "NEXT");
    scale.onPointerDown();
    EXPECT_EQ(scale.transform().localScale(), eng::Vec3(0.95f, 0.95f, 1));
    // A press can end in two ways, by leaving the button or by a tap, and each must restore the
    // size. The second press shrinks the button again so that the tap has something to undo.
    scale.onPointerLeave();
    EXPECT_EQ(scale.transform().localScale(), eng::Vec3(1, 1, 1));
    scale.onPointerDown();
    scale.onPointerTap();
    EXPECT_EQ(scale.transform().localScale(), eng::Vec3(1, 1, 1));
}

TEST(LobbyScenery, TheBlastButtonWorksOnceInAStage) {
    auto w = lobbytest::worldOn("scenery_blast", "A_STAGE_1");
    gametest::frames(*w, 2);
    eng::Camera& cam = *w->mainCamera();
    eng::SceneObject& holder = w->createObject("BLAST_HOLDER");
    eng::SceneObject& button = w->createObject("BLAST_BUTTON", &holder);
    // Six units straight ahead of the camera, which puts the button in view for the finger; the
    // collider gives the pointer something to hit.
    button.transform().setPosition(cam.transform().position() + cam.transform().forward() * 6.0f);
    eng::Collider& collider = button.addComponent<eng::Collider>();
    collider.size = {2, 2, 2};
    eng::SceneObject& count = w->createObject("COUNT", &button);
    eng::SceneObject& blast = w->createObject("BLAST_2", &button);
    // Starts hidden, so finding it active later shows that the tap set it off.
    blast.setActive(false);
    UI_BUTTON& b = button.addComponent<UI_BUTTON>();
    b.level = count.addComponent<eng::TextLabel>();
    // Both slots get the same object, so the checks hold whichever of them the button uses.
    b.BOOM_1 = blast;
    b.BOOM_2 = blast;
    b.HIDE_1 = collider;
    gametest::frames(*w, 2);
    lobbytest::Finger finger(*w);
    finger.tap("BLAST_BUTTON");
    EXPECT_EQ(b.TOUCH_COUNT, 1);
    EXPECT_EQ(b.level->text, "1");
    EXPECT_TRUE(blast.activeSelf());
    EXPECT_EQ(blast.parent(), nullptr);  // released into the scene ahead of the rig
    EXPECT_NEAR(blast.transform().position().z, w->find("MAIN_CTRL")->transform().position().z + 11, 0.1f);
    // Looked up again because the camera may have moved. The second press lands on the button's
    // place, but the count must stay at 1.
    const eng::Vec2 at = finger.pixelOf("BLAST_BUTTON");
    finger.pressMoveRelease(at, at);
    EXPECT_EQ(b.TOUCH_COUNT, 1);
}
