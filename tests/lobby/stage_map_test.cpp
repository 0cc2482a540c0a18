// The stage map on the lobby scene: the page it opens on, which buttons show,
// hard mode, stars, and selection by press and release.
#include <gtest/gtest.h>

#include <climits>

#include "data/ep_lv_manager.h"
#include "lobby/next_scene.h"
#include "lobby/scene_lookup.h"
#include "lobby/stage_map.h"
#include "tests/lobby/lobby_world.h"

namespace {

STAGE_PAGE& pagesOf(eng::World& w) { return *gametest::componentOn<STAGE_PAGE>(w, "STAGE_PAGE"); }
NEXT_SCENE& launcherOf(eng::World& w) { return *gametest::componentOn<NEXT_SCENE>(w, "NEXT_SCENE"); }
// World::find passes over inactive objects, so a null result means the object is not on show.
bool shown(eng::World& w, const std::string& name) { return w.find(name) != nullptr; }

// Moves the camera rig to the map and waits until it is there.
void toMap(eng::World& w) {
    // The finger presses where the camera shows an object, so the map's buttons can be tapped only
    // after the rig has arrived. The wait covers the whole move.
    w.find("LOBBY_RIG")->getComponent<eng::Animator>()->setTrigger("LOBBY_2");
    lobbytest::runFor(w, 1.5f);
}

}  // namespace

TEST(StageMap, OpensOnThePageOfTheStoredStage) {
    // Ring and launch target mark the stored stage; the last one for a stage beyond it (the flight home
    // after the last stage), stage 1 when the map has no button for it.
    struct Case {
        // The text stored in the save, which may name no stage at all. The page beside it counts
        // from 0, while the scene's objects are named from PAGE_1.
        const char* stored;
        int page;
        const char* marked;
    };
    // A page holds seven stages, so stage 7 gives (7 - 1) / 7 = 0, stage 8 gives 1, and stages 36
    // to 42 give 5. Numbers above 42 fall back to 42, and text without a valid stage number falls
    // back to stage 1.
    const Case cases[] = {{"", 0, "A_STAGE_1"},           {"A_STAGE_7", 0, "A_STAGE_7"},
                          {"A_STAGE_8", 1, "A_STAGE_8"},  {"A_STAGE_36", 5, "A_STAGE_36"},
                          {"A_STAGE_42", 5, "A_STAGE_42"}, {"A_STAGE_43", 5, "A_STAGE_42"},
                          {"A_STAGE_50", 5, "A_STAGE_42"}, {"A_STAGE_x", 0, "A_STAGE_1"},
                          {"../save", 0, "A_STAGE_1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // FINAL_NUM 41 opens all 42 stages, so the page and the mark depend on the stored stage
        // alone.
        auto w = lobbytest::worldOn("map_pages", "LOBBY", {{"FINAL_NUM", 41}, {"ST_NUMBER_d", c.stored}});
        gametest::frames(*w, 2);
        EXPECT_EQ(pagesOf(*w).NOW_PAGE_NUM, c.page);
        for (int p = 0; p < 6; ++p) EXPECT_EQ(shown(*w, "PAGE_" + std::to_string(p + 1)), p == c.page) << p;
        const std::string expected = c.marked;
        // The launcher, the ring and the map picture must all name the same stage. For a stored
        // text such as "../save" that means the fallback stage, never the text itself.
        EXPECT_EQ(launcherOf(*w).Stage_Scene, expected);
        EXPECT_EQ(w->find("STAGE_RING")->parent()->name(), expected);
        EXPECT_NE(w->find("MAP_IMG_" + expected), nullptr);
    }
}

TEST(StageMap, ShowsTheClearedStagesAndTheNextOneAndPagesThatAreOpen) {
    struct Case {
        int finalNum;
        int lastShown;
        bool upOnFirstPage;
    };
    // With FINAL_NUM n the stages 1 to n + 1 show. At 6 that is stage 7, which just fills the
    // first page, so there is no way up; at 7 stage 8 opens the second page and the button
    // appears.
    for (const Case c : {Case{0, 1, false}, Case{6, 7, false}, Case{7, 8, true}}) {
        SCOPED_TRACE(testing::Message() << "FINAL_NUM " << c.finalNum);
        auto w = lobbytest::worldOn("map_visible", "LOBBY", {{"FINAL_NUM", c.finalNum}});
        gametest::frames(*w, 2);
        EXPECT_EQ(shown(*w, "PAGE_UP"), c.upOnFirstPage);
        EXPECT_FALSE(shown(*w, "PAGE_DOWN"));
        STAGE_PAGE& pages = pagesOf(*w);
        for (int page = 0; page < 2; ++page) {
            // The page is set directly because the button up is missing in the first two cases,
            // yet their second page must be checked as well. showPage then brings the scene in
            // line with the number.
            pages.NOW_PAGE_NUM = page;
            pages.showPage();
            for (int n = 7 * page + 1; n <= 7 * page + 7; ++n)
                EXPECT_EQ(shown(*w, "A_STAGE_" + std::to_string(n)), n <= c.lastShown) << n;
        }
    }
}

// A scene may give the page any int: a number far outside the pages shows none of them,
// and the buttons follow the rule for it without overflowing.
TEST(StageMap, APageNumberFarOutsideThePagesShowsNoPage) {
    struct Case {
        int page;
        bool up, down;
    };
    auto w = lobbytest::worldOn("map_far_page", "LOBBY", {{"FINAL_NUM", 41}});
    gametest::frames(*w, 2);
    STAGE_PAGE& pages = pagesOf(*w);
    // Adding one to INT_MAX or taking one from INT_MIN would overflow, which is undefined for int,
    // so the extremes test how the comparisons are written. Up is hidden above the pages and shown
    // below them, while down shows for all three numbers, negative ones included.
    for (const Case c : {Case{INT_MAX, false, true}, Case{INT_MIN, true, true}, Case{-1, true, true}}) {
        SCOPED_TRACE(c.page);
        pages.NOW_PAGE_NUM = c.page;
        pages.showPage();
        EXPECT_EQ(shown(*w, "PAGE_UP"), c.up);
        EXPECT_EQ(shown(*w, "PAGE_DOWN"), c.down);
        for (int p = 0; p < 6; ++p) EXPECT_FALSE(shown(*w, "PAGE_" + std::to_string(p + 1))) << p;
    }
}

TEST(StageMap, HardButtonsOpenOnlyAfterStageForty) {
    // The two sides of the limit: 40 keeps hard mode shut and 41 opens it. The stored stage 36
    // opens the last page, which holds both of the hard buttons checked.
    for (int finalNum : {40, 41}) {
        SCOPED_TRACE(finalNum);
        auto w = lobbytest::worldOn("map_hard", "LOBBY", {{"FINAL_NUM", finalNum}, {"ST_NUMBER_d", "A_STAGE_36"}});
        gametest::frames(*w, 2);
        EXPECT_EQ(shown(*w, "A_STAGE_36_H"), finalNum == 41);
        EXPECT_EQ(shown(*w, "A_STAGE_40_H"), finalNum == 41);
        EXPECT_TRUE(shown(*w, "A_STAGE_36"));
    }
}

TEST(StageMap, AStoredHardStageOpensOnItsHardButtonOrItsNormalOneWhileHardModeIsShut) {
    // Both values leave stage 9 itself open, since 12 shows stages up to 13; they differ only in
    // whether hard mode is open.
    for (int finalNum : {41, 12}) {
        SCOPED_TRACE(finalNum);
        auto w = lobbytest::worldOn("map_stored_hard", "LOBBY",
                                    {{"FINAL_NUM", finalNum}, {"ST_NUMBER_d", "A_STAGE_9"}, {"Stage_difficulty", 1}});
        gametest::frames(*w, 2);
        EXPECT_EQ(pagesOf(*w).NOW_PAGE_NUM, 1);
        EXPECT_EQ(w->find("STAGE_RING")->parent()->name(), finalNum == 41 ? "A_STAGE_9_H" : "A_STAGE_9");
        // The scene name is the same for both modes. Only Stage_difficulty tells them apart, so it
        // must drop to 0 when the normal button stands in for the hard one.
        EXPECT_EQ(launcherOf(*w).Stage_Scene, "A_STAGE_9");
        EXPECT_EQ(data::record()->Stage_difficulty, finalNum == 41 ? 1 : 0);  // the button pressed says so
    }
}

TEST(StageMap, ButtonsShowTheirStarsAndTheOpenMark) {
    eng::Json stars1 = eng::Json::array(), stars3 = eng::Json::array();
    for (int i = 0; i < 52; ++i) {
        // The index is the stage number: stage 1 gets its first and third star, stage 2 only its
        // third.
        stars1.push_back(i == 1 ? 1 : 0);
        stars3.push_back(i == 1 || i == 2 ? 1 : 0);
    }
    auto w = lobbytest::worldOn("map_stars", "LOBBY",
                                {{"FINAL_NUM", 2}, {"ST_CLEAR_1_NUMBER", stars1}, {"ST_CLEAR_3_NUMBER", stars3}});
    gametest::frames(*w, 2);
    eng::SceneObject* one = w->find("A_STAGE_1");
    eng::SceneObject* two = w->find("A_STAGE_2");
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->findChild("ST_STAR_1")->activeSelf());
    // The gap is deliberate: the stars follow their own arrays, so a button that merely counted
    // them would light 1 and 2 here.
    EXPECT_FALSE(one->findChild("ST_STAR_2")->activeSelf());
    EXPECT_TRUE(one->findChild("ST_STAR_3")->activeSelf());
    // The mark shows although the second star is missing, so it does not wait for a full set.
    EXPECT_TRUE(one->findChild("CLEAR_ALL")->activeSelf());
    EXPECT_FALSE(two->findChild("ST_STAR_1")->activeSelf());
    EXPECT_TRUE(two->findChild("ST_STAR_3")->activeSelf());
    // Drawn as the kit's stars: a filled one for each star earned, over four empty ones.
    EXPECT_EQ(gametest::shapesShown(*one, eng::UiShapeKind::Star), 2);
    EXPECT_EQ(gametest::shapesShown(*two, eng::UiShapeKind::Star), 1);
    EXPECT_EQ(gametest::shapesShown(*two, eng::UiShapeKind::StarEmpty), 4);
    // FINAL_NUM is 2, so stage 3 is the next one to play and stage 4 stays hidden.
    EXPECT_TRUE(shown(*w, "A_STAGE_3"));
    EXPECT_FALSE(shown(*w, "A_STAGE_4"));
}

TEST(StageMap, PressOnOneButtonAndReleaseOnAnotherTakesTheFirstDifficultyAndTheSecondStage) {
    auto w = lobbytest::worldOn("map_press_release", "LOBBY",
                                {{"FINAL_NUM", 41}, {"STAR_TOTAL", 500}, {"ST_NUMBER_d", "A_STAGE_1"}});
    gametest::frames(*w, 2);
    toMap(*w);
    lobbytest::Finger finger(*w);
    // The press sets the difficulty and the release picks the stage. Pressing hard 2 and releasing
    // on normal 3 therefore gives difficulty 1 with stage 3. The 500 stars in the save keep the
    // star limit out of the way.
    finger.pressMoveRelease(finger.pixelOf("A_STAGE_2_H"), finger.pixelOf("A_STAGE_3"));
    EXPECT_EQ(data::record()->Stage_difficulty, 1);
    EXPECT_EQ(launcherOf(*w).Stage_Scene, "A_STAGE_3");
    EXPECT_EQ(w->find("STAGE_RING")->parent()->name(), "A_STAGE_3");
    EXPECT_EQ(gametest::componentOn<PP_NOMAR>(*w, "PP_NOMAL")->ST_NUMBER, "A_STAGE_3");
    EXPECT_NE(w->find("MAP_IMG_A_STAGE_3"), nullptr);
}

TEST(StageMap, AStageWithoutEnoughStarsAnswersThePressButStaysUnselected) {
    // Stage 2 asks for one star; hard stage 1 for many more.
    auto w = lobbytest::worldOn("map_no_stars", "LOBBY", {{"FINAL_NUM", 41}, {"STAR_TOTAL", 0}});
    gametest::frames(*w, 2);
    toMap(*w);
    lobbytest::Finger finger(*w);
    finger.tap("A_STAGE_1_H");
    // The press has already stored the hard difficulty when the stage is refused, and it stays
    // stored; only the launch target and the ring keep to stage 1.
    EXPECT_EQ(data::record()->Stage_difficulty, 1);
    EXPECT_EQ(launcherOf(*w).Stage_Scene, "A_STAGE_1");
    EXPECT_EQ(w->find("STAGE_RING")->parent()->name(), "A_STAGE_1");
    ASSERT_NE(w->find("NO_STAR_PANNEL"), nullptr);
    // Read from the table, so the test follows a change to the campaign's numbers. It must be
    // above 0, or a player with no stars would not be refused at all.
    const int needed = EP_LV_MANAGER::instance->H_THIS_TOTAL_STAR[1];
    ASSERT_GT(needed, 0);
    EXPECT_EQ(w->find("NO_STAR_NUM_TXT")->getComponent<eng::TextLabel>()->text, std::to_string(needed));
}

TEST(StageMap, TheRequiredPlaneReadsMainOrWing) {
    // The first number is the main plane and wins when it is not 0; otherwise the text is S with
    // the second number, even when that is 0 too.
    EXPECT_EQ(lobby::requiredPlaneText(3, 0), "M3");
    EXPECT_EQ(lobby::requiredPlaneText(0, 7), "S7");
    EXPECT_EQ(lobby::requiredPlaneText(0, 0), "S0");
}
