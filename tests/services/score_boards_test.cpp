// The player's boards: the end panels feed each stage's board with the raw score,
// and the lobby's leaderboard and achievements screens show what the platform keeps.
#include <gtest/gtest.h>

#include "data/ep_lv_manager.h"
#include "lobby/scene_lookup.h"
#include "services/game_manager.h"
#include "services/score_boards.h"
#include "services/scripted_platform.h"
#include "tests/lobby/lobby_world.h"

using services::ScriptedPlatform;

namespace {

// An object by name, active or not, or by a path from one ("ACH_PL/ROW_1/LOCKED").
eng::SceneObject* objectAt(eng::World& w, const std::string& path) {
    // Without a slash, find gives npos and substr(0, npos) is the whole name, so the root itself
    // is the answer. "ACH_PL/ROW_1/LOCKED" looks up "ACH_PL" in the world and hands "ROW_1/LOCKED"
    // to findChild.
    const std::size_t slash = path.find('/');
    eng::SceneObject* root = lobby::findAny(w, path.substr(0, slash));
    return root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
}

// A missing object or label gives "<no NAME>" and not "", so a row expected to be blank still
// fails when its label is absent, and the message names it.
std::string text(eng::World& w, const std::string& name) {
    eng::SceneObject* o = objectAt(w, name);
    const eng::TextLabel* l = o ? o->getComponent<eng::TextLabel>() : nullptr;
    return l ? l->text : "<no " + name + ">";
}

// A missing object reads as hidden, the same as an inactive one or one under an inactive parent.
bool shown(eng::World& w, const std::string& name) {
    eng::SceneObject* o = objectAt(w, name);
    return o && o->activeInHierarchy();
}

}  // namespace

TEST(ScoreBoards, EachEndPanelReportsTheRawScoreToItsStagesBoardBeforeThePayout) {
    struct Case {
        const char* panel;
        int difficulty;
        const char* board;
    };
    for (const Case c : {Case{"DEAD_PANNEL", 0, "stage_1"}, Case{"MISSION_CLEAR", 1, "stage_1_hard"}}) {
        SCOPED_TRACE(c.panel);
        auto w = lobbytest::worldOn(std::string("boards_report_") + c.panel, "LOBBY", {{"TOTAL_SCORE", 50}});
        auto fake = std::make_shared<ScriptedPlatform>();
        GameManager::instance->setClient(fake);
        gametest::frames(*w, 3);
        ASSERT_TRUE(w->loadSceneNow("A_STAGE_1"));
        gametest::frames(*w, 2);
        data::record()->Stage_difficulty = c.difficulty;  // as the map sets it before the launch
        // The fraction shows how the score is cut: 123.9 reaches the board as 123, and the total
        // goes from 50 to 173.
        EP_LV_MANAGER::instance->COIN_SCORE = 123.9f;
        // Drops whatever was reported before the panel opened, so the size check below counts the
        // panel's report alone.
        fake->reports.clear();
        lobby::findAny(*w, c.panel)->setActive(true);
        gametest::frames(*w, 2);
        ASSERT_EQ(fake->reports.size(), 1u);
        EXPECT_EQ(fake->reports[0].first, c.board);
        EXPECT_EQ(fake->reports[0].second, 123);
        EXPECT_EQ(data::record()->TOTAL_SCORE, 50 + 123) << "the board's score is the one the total counts";
        // The payout writes the paid amount over COIN_SCORE, so a report sent after it would carry
        // that amount and not the raw 123.
        EXPECT_NE(EP_LV_MANAGER::instance->COIN_SCORE, 123.9f) << "the panel paid out after the report";
    }
}

TEST(ScoreBoards, TheLeaderboardRanksTheStagesByTheirBestsAndLeadsToTheAchievements) {
    auto w = lobbytest::worldOn("boards_screen", "LOBBY", {{"TOTAL_SCORE", 900}});
    auto fake = std::make_shared<ScriptedPlatform>();
    // stage_1 is listed twice so that its best, 900, has to win over 200. The board's total of
    // 1500 lies above the record's 900, so the report made on opening must not lower it.
    fake->reports = {{"stage_2", 500}, {"stage_1", 200}, {"stage_1", 900}, {"stage_1_hard", 500}, {"total_score", 1500}};
    fake->achievementSteps = {{"first_clear", 1}, {"coin_collector", 12}};
    GameManager::instance->setClient(fake);
    gametest::frames(*w, 3);
    lobbytest::Finger finger(*w);

    finger.tap("LEADERBOARD");
    gametest::frames(*w, 2);
    ASSERT_TRUE(shown(*w, "BOARD_PL"));
    EXPECT_EQ(fake->reports.back(), (std::pair<std::string, std::int64_t>{"total_score", 900})) << "reported first";
    EXPECT_EQ(text(*w, "TOTAL_TXT"), "1,500") << "the board keeps the best total";
    EXPECT_EQ(text(*w, "PLAYER_TXT"), "Tester");
    // Best first; the tie at 500 goes to the lower stage, whatever its difficulty.
    const char* rows[][3] = {{"1", "1", "900"}, {"2", "H1", "500"}, {"3", "2", "500"}, {"", "", ""}};
    // Three stage boards have scores, so the fourth row must be blank; total_score takes no row.
    // stage_2 comes first in the reports but ranks third, behind the hard stage 1 with the same
    // 500.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(text(*w, "RANK_TXT_" + n), rows[i][0]);
        EXPECT_EQ(text(*w, "STAGE_TXT_" + n), rows[i][1]);
        EXPECT_EQ(text(*w, "SCORE_TXT_" + n), rows[i][2]);
    }
    EXPECT_FALSE(shown(*w, "BOARD_PL/EMPTY_NOTE"));
    EXPECT_FALSE(shown(*w, "BOARD_PL/SIGN_IN_NOTE"));

    finger.tap("ACHIEVEMENTS_TAB");
    gametest::frames(*w, 2);
    EXPECT_FALSE(shown(*w, "BOARD_PL"));
    ASSERT_TRUE(shown(*w, "ACH_PL"));
    // Row 1 is unlocked by a single step and shows no count, row 2 has no entry and stays locked,
    // and row 3 shows its 12 steps as "x12".
    const bool unlocked[] = {true, false, true};
    const char* steps[] = {"", "", "x12"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string row = "ACH_PL/ROW_" + std::to_string(i + 1);
        EXPECT_EQ(shown(*w, row + "/UNLOCKED"), unlocked[i]);
        EXPECT_EQ(shown(*w, row + "/LOCKED"), !unlocked[i]);
        EXPECT_EQ(text(*w, row + "/STEPS_TXT"), steps[i]);
    }
    finger.escape();
    EXPECT_FALSE(shown(*w, "ACH_PL")) << "back closes the screen";
}

TEST(ScoreBoards, SignedOutTheScreensSaySoAndShowNothing) {
    auto w = lobbytest::worldOn("boards_signed_out", "LOBBY");
    auto fake = std::make_shared<ScriptedPlatform>();
    fake->signInSucceeds = false;
    // A score is on the platform, so the blank first row below comes from being signed out and not
    // from a lack of scores.
    fake->reports = {{"stage_3", 700}};
    GameManager::instance->setClient(fake);
    gametest::frames(*w, 3);
    lobbytest::Finger finger(*w);
    finger.tap("LEADERBOARD");
    gametest::frames(*w, 2);
    EXPECT_TRUE(shown(*w, "BOARD_PL/SIGN_IN_NOTE"));
    // Signed out and "no scores yet" are separate states with separate notes; only the sign-in
    // note may show here.
    EXPECT_FALSE(shown(*w, "BOARD_PL/EMPTY_NOTE"));
    EXPECT_EQ(text(*w, "RANK_TXT_1"), "");
    finger.tap("ACHIEVEMENTS_TAB");
    gametest::frames(*w, 2);
    EXPECT_TRUE(shown(*w, "ACH_PL/SIGN_IN_NOTE"));
    EXPECT_TRUE(shown(*w, "ACH_PL/ROW_1/LOCKED"));
}
