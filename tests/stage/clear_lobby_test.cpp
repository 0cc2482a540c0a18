/*
 * Loads the lobby's stage information scene and checks its two shared holders and the star
 * descriptions they lead to. Each holder is reached through a static instance that belongs to the
 * loaded scene, so it has to be fetched again after every load. The descriptions depend on the
 * language in the player's record and on the variant method called.
 */
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "stage/mission_manager.h"
#include "tests/game_world.h"

TEST(LobbyStageInfo, TheFirstHoldersOfAScenePersistUntilTheSceneGoes) {
    auto w = gametest::makeWorld("clear_lobby_singletons");
    ASSERT_TRUE(w->loadSceneNow("END_LOBBY_INFO"));
    EXPECT_EQ(MISSION_MANAGER::instance.get(), gametest::componentOn<MISSION_MANAGER>(*w, "MISSION_MANAGER"));
    EXPECT_EQ(CLEAR_MENT_2::instance.get(), gametest::componentOn<CLEAR_MENT_2>(*w, "CLEAR_MENT_2"));

    // Loading the same scene again replaces its objects, so an instance left from the first load
    // would point at the old ones.
    ASSERT_TRUE(w->loadSceneNow("END_LOBBY_INFO"));  // the lobby again: its own holders take over
    EXPECT_EQ(MISSION_MANAGER::instance.get(), gametest::componentOn<MISSION_MANAGER>(*w, "MISSION_MANAGER"));
    EXPECT_EQ(CLEAR_MENT_2::instance.get(), gametest::componentOn<CLEAR_MENT_2>(*w, "CLEAR_MENT_2"));

    ASSERT_TRUE(w->loadSceneNow("END_ENDING_NEXT"));
    EXPECT_EQ(MISSION_MANAGER::instance, nullptr);
    EXPECT_EQ(CLEAR_MENT_2::instance, nullptr);
}

TEST(LobbyStageInfo, StarTwoDescriptionFollowsTheVariantAndTheLanguage) {
    struct Case {
        int language;
        // A pointer to the method that picks the variant, so one loop can run them all.
        void (CLEAR_MENT_2::*variant)();
        const char* text;
        bool star4Line;
    };
    const Case cases[] = {
        {0, &CLEAR_MENT_2::defort, "K std", true},      {1, &CLEAR_MENT_2::defort, "E std", true},
        {2, &CLEAR_MENT_2::protect, "J protect", true}, {3, &CLEAR_MENT_2::rescue, "C rescue", false},
        {1, &CLEAR_MENT_2::CLEAR_MENT_4_HIDE, "before", false},
        {99, &CLEAR_MENT_2::defort, "before", true},  // no language chosen: the texts stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " expecting " << c.text);
        auto w = gametest::makeWorld("clear_lobby_texts");
        ASSERT_TRUE(w->loadSceneNow("END_LOBBY_INFO"));
        // Set before the variant is called, because the method reads the language at that moment.
        data::record()->LANGUAGE = c.language;
        CLEAR_MENT_2& ment = *CLEAR_MENT_2::instance;
        (ment.*c.variant)();
        EXPECT_EQ(ment.CLEAR_MENT_2_TXT->text, c.text);
        EXPECT_EQ(ment.CLEAR_MENT_2_DARK_TXT->text, c.text);
        EXPECT_EQ(ment.CLEAR_MENT_4_DARK_TXT->activeSelf(), c.star4Line);
    }
}
