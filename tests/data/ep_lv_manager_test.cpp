/*
 * Checks how a scene name and the saved difficulty become a stage's level values, and how the
 * manager holding them lives on across scene loads. The first two tests call the plain functions
 * in data; the others load scenes and read the manager through its static instance. Difficulty
 * reaches the manager through the save, so that file has to be written before the scene load. The
 * first manager stays the instance from one load to the next, which is why state set before a
 * reload is checked after it.
 */
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/stage_number.h"
#include "tests/game_world.h"

TEST(StageNumber, IsTheDecimalNumberAfterThePrefix) {
    struct Case {
        const char* scene;
        std::optional<int> number;
    };
    // Only digits may follow the prefix. A leading zero is fine (07 gives 7), but a sign, a space
    // or a number too big for an int gives no number at all rather than a partial one.
    const Case cases[] = {
        {"A_STAGE_7", 7}, {"A_STAGE_41", 41}, {"A_STAGE_07", 7}, {"LOBBY", std::nullopt},
        {"A_STAGE_", std::nullopt}, {"A_STAGE_x", std::nullopt}, {"A_STAGE_-3", std::nullopt},
        {"A_STAGE_+3", std::nullopt}, {"A_STAGE_ 3", std::nullopt}, {"A_STAGE_99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(data::stageNumberOf(c.scene), c.number) << c.scene;
    EXPECT_EQ(data::stageSceneSuffix("A_STAGE_41"), "41");
    // A name without the prefix comes back whole.
    EXPECT_EQ(data::stageSceneSuffix("LOGO"), "LOGO");
}

TEST(StageLevels, FollowTheStageNumberAndDifficulty) {
    struct Case {
        const char* scene;
        int difficulty;
        int stage;
        float level, coin;
    };
    // Hard adds 40 to the level and 30 to the coin level: stage 7 gives 47 and 37, stage 42 gives
    // 82 and 72. LOBBY and LOGO count as stage 5.
    const Case cases[] = {
        {"A_STAGE_7", 0, 7, 7, 7},   {"A_STAGE_7", 1, 7, 47, 37}, {"LOBBY", 1, 5, 45, 35},
        {"LOBBY", 0, 5, 5, 5},       {"LOGO", 0, 5, 5, 5},        {"A_STAGE_42", 1, 42, 82, 72},
        {"A_STAGE_3", 2, 3, 3, 3},  // only 1 is hard
    };
    for (const Case& c : cases) {
        auto v = data::stageLevelsFor(c.scene, c.difficulty);
        ASSERT_TRUE(v) << c.scene;
        EXPECT_EQ(v->stage, c.stage) << c.scene;
        EXPECT_EQ(v->level, c.level) << c.scene << " " << c.difficulty;
        EXPECT_EQ(v->coinLevel, c.coin) << c.scene << " " << c.difficulty;
    }
    // Any other scene yields nothing, not a default stage.
    EXPECT_FALSE(data::stageLevelsFor("HANGAR", 0));
}

TEST(StageStateManager, RigCreationInAStageComputesTheLevelsAndZeroesTheCoinScore) {
    struct Case {
        int difficulty;
        float level, coin;
    };
    for (const Case c : {Case{0, 7, 7}, Case{1, 47, 37}}) {
        // A new world for each case, since a manager kept from the first would carry its levels
        // into the second.
        auto w = gametest::makeWorld("levels");
        data::PlayerData r;
        r.Stage_difficulty = c.difficulty;
        ASSERT_TRUE(w->storage().writeText("save", data::recordToJson(r)));
        eng::LogCapture log;
        ASSERT_TRUE(w->loadSceneNow("A_STAGE_7"));
        EP_LV_MANAGER& m = *EP_LV_MANAGER::instance;
        EXPECT_EQ(m.NOW_Stage_Scene, "7");
        EXPECT_EQ(m.FINAL_ST_NUM, 7);
        EXPECT_EQ(m.FINAL_ST_NUM_float, c.level);
        EXPECT_EQ(m.EP_COIN_PLUS, c.coin);
        // Enemy, missile and missile speed all follow the level; only EP_COIN_PLUS takes the lower
        // coin level.
        EXPECT_EQ(m.EP_ENERMY_PLUS, c.level);
        EXPECT_EQ(m.EP_MISSLE_PLUS, c.level);
        EXPECT_EQ(m.EP_MISSLE_SPEED_PLUS, c.level);
        EXPECT_EQ(m.COIN_SCORE, 0);  // the scene gave 12
        EXPECT_TRUE(log.contains("레벨성공"));
        EXPECT_TRUE(m.FIRST_PLAY);
        // The flag has to last through the load and is cleared by the first frame.
        w->frame(gametest::kFrame);
        EXPECT_FALSE(m.FIRST_PLAY);
    }
}

TEST(StageStateManager, SceneThatIsNoStageLeavesTheLevelsAsTheyWere) {
    auto w = gametest::makeWorld("levels_other");
    eng::LogCapture log;
    ASSERT_TRUE(w->loadSceneNow("SPINE_NOT_A_STAGE"));
    EP_LV_MANAGER& m = *EP_LV_MANAGER::instance;
    EXPECT_EQ(m.NOW_Stage_Scene, "SPINE_NOT_A_STAGE");
    // These numbers are the scene's own; without a stage number nothing is computed over them.
    EXPECT_EQ(m.EP_COIN_PLUS, 3);
    EXPECT_EQ(m.EP_ENERMY_PLUS, 4);
    EXPECT_EQ(m.FINAL_ST_NUM, 2);
    EXPECT_FALSE(log.contains("레벨성공"));
}

TEST(StageStateManager, CoinPickupsAddTheirFrameTimesAndShowScoresInThousands) {
    auto w = gametest::makeWorld("levels_coins");
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_7"));
    EP_LV_MANAGER& m = *EP_LV_MANAGER::instance;
    float expected = 0;
    for (int pickup = 0; pickup < 3; ++pickup) {
        gametest::frames(*w, 10);
        m.COIN_SCORE += 4115.2f;
        // Each call adds the current frame's deltaTime to TIME_SCORE and rewrites both texts.
        // Three pickups of 4115.2 make 12345.6, shown rounded as 12,346.
        m.COIN_NUMBER_MOVE();
        expected += w->time().deltaTime;
    }
    EXPECT_FLOAT_EQ(m.TIME_SCORE, expected);
    EXPECT_LT(m.TIME_SCORE, 0.1f);  // three frame times, not the half second flown
    EXPECT_EQ(m.COIN_SCORE_TXT->text, "12,346");
    EXPECT_EQ(m.TIME_SCORE_TXT->text, "0");
}

TEST(StageStateManager, ItsTablesAlwaysHoldAnEntryPerStageSlot) {
    auto w = gametest::makeWorld("levels_tables");
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_7"));
    EP_LV_MANAGER& m = *EP_LV_MANAGER::instance;
    // Asserted before the entries are read, because index 51 would lie outside a table left at
    // three. The scene's own entries are kept and the added ones are zero.
    ASSERT_EQ(m.THIS_TOTAL_STAR.size(), 52u);  // the scene gave three
    EXPECT_EQ(m.THIS_TOTAL_STAR[2], 2);
    EXPECT_EQ(m.THIS_TOTAL_STAR[51], 0);
    EXPECT_EQ(m.K_text.size(), 52u);
    EXPECT_EQ(m.MINI_CLEAR_PP_NUMBER.size(), 52u);
}

TEST(StageStateManager, FirstManagerStaysAcrossStageLoads) {
    auto w = gametest::makeWorld("levels_singleton");
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_7"));
    EP_LV_MANAGER* first = EP_LV_MANAGER::instance.get();
    first->TIME_SCORE = 5;
    // This frame clears FIRST_PLAY, so the last check shows that a reload does not set it again.
    w->frame(gametest::kFrame);
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_7"));
    EXPECT_EQ(EP_LV_MANAGER::instance.get(), first);
    EXPECT_EQ(first->TIME_SCORE, 5);
    EXPECT_FALSE(first->FIRST_PLAY);
}

TEST(StageStateManager, KeptManagerShowsTheCoinScoreInTheReloadedScene) {
    auto w = gametest::makeWorld("readout_reload");
    ASSERT_TRUE(w->loadSceneNow("SPINE_READOUT"));
    EP_LV_MANAGER* kept = EP_LV_MANAGER::instance.get();
    ASSERT_TRUE(kept);
    ASSERT_TRUE(w->loadScene("SPINE_READOUT"));  // replay: the readout of the first load goes with it
    gametest::frames(*w, 1);
    ASSERT_EQ(EP_LV_MANAGER::instance.get(), kept);
    kept->COIN_SCORE = 1234;
    kept->COIN_NUMBER_MOVE();
    // The label is looked up in the reloaded scene, so a manager still writing to the first
    // scene's label would leave this text unchanged.
    EXPECT_EQ(gametest::componentOn<eng::TextLabel>(*w, "COIN_TEXT")->text, "1,234");
}
