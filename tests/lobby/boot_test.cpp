// The boot scene: straight on to the lobby with a language set, the language panel
// first on a record without one, and the lobby's own language buttons.
#include <gtest/gtest.h>

#include "lobby/boot.h"
#include "lobby/scene_lookup.h"
#include "tests/lobby/lobby_world.h"

TEST(Boot, WithALanguageTheLobbyFollowsAfterOnePointSevenSecondsAndNoPanel) {
    auto w = lobbytest::worldOn("boot_language_set", "LOGO", {{"LANGUAGE", 2}});
    // The checks at 1.65 and 1.75 seconds bracket the 1.7 second wait.
    lobbytest::runFor(*w, 1.65f);
    EXPECT_EQ(w->activeSceneName(), "LOGO");
    EXPECT_EQ(w->find("LANGUAGE_PANEL"), nullptr);
    lobbytest::runFor(*w, 0.1f);
    EXPECT_EQ(w->activeSceneName(), "LOBBY");
}

TEST(Boot, AFirstStartOffersTheLanguagesAndTheChoiceIsKeptAndLeadsOn) {
    auto w = lobbytest::worldOn("boot_first_start", "LOGO", nullptr);  // no save at all
    // The panel is absent at 0.95 seconds and present at 1.05, which brackets its delay of about
    // one second.
    lobbytest::runFor(*w, 0.95f);
    EXPECT_EQ(w->find("LANGUAGE_PANEL"), nullptr);
    lobbytest::runFor(*w, 0.1f);
    ASSERT_NE(w->find("LANGUAGE_PANEL"), nullptr);
    lobbytest::runFor(*w, 3);  // the panel waits for a choice
    EXPECT_EQ(w->activeSceneName(), "LOGO");

    lobbytest::Finger finger(*w);
    finger.tap("LANG_J");
    // The wait for the lobby counts from the choice, not from the start of the scene, so this
    // moment is noted.
    const double chosenAt = w->time().time;
    EXPECT_EQ(w->find("LANGUAGE_PANEL"), nullptr);
    EXPECT_EQ(lobbytest::savedRecord(*w).LANGUAGE, 2);
    // Time already spent since the choice is subtracted. The lobby must be absent at 1.6 seconds
    // and there by 1.8.
    lobbytest::runFor(*w, static_cast<float>(chosenAt + 1.6 - w->time().time));
    EXPECT_EQ(w->activeSceneName(), "LOGO");
    lobbytest::runFor(*w, 0.2f);
    EXPECT_EQ(w->activeSceneName(), "LOBBY");
    gametest::frames(*w, 2);
    EXPECT_EQ(w->find("HANGAR_TITLE")->getComponent<eng::TextLabel>()->text, "格納庫");
}

TEST(Boot, EachLanguageButtonSetsItsOwnLanguageAndTheLobbyReloadsInIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"LANG_K", "격납고"}, {"LANG_E", "HANGAR"}, {"LANG_J", "格納庫"}, {"LANG_C", "机库"}};
    // The cases stand in the order of their language numbers, so expected runs from 0 for LANG_K
    // to 3 for LANG_C.
    int expected = 0;
    for (const auto& [button, title] : cases) {
        SCOPED_TRACE(button);
        // The record starts in a different language than the button sets, so a button that does
        // nothing fails the test.
        auto w = lobbytest::worldOn("boot_lobby_language", "LOBBY", {{"LANGUAGE", expected == 0 ? 1 : 0}});
        gametest::frames(*w, 2);
        LANGUAGE_PANEL* b = lobby::findAny(*w, button)->getComponent<LANGUAGE_PANEL>();
        ASSERT_NE(b, nullptr);
        b->onPointerTap();
        gametest::frames(*w, 3);
        EXPECT_EQ(lobbytest::savedRecord(*w).LANGUAGE, expected);
        EXPECT_EQ(w->find("HANGAR_TITLE")->getComponent<eng::TextLabel>()->text, title);
        ++expected;
    }
}
