/*
 * Checks what the PP_NOMAR component in SPINE_STORE takes from the player's record and what its
 * save methods write back, by comparing its fields with DataManager's record and the stored save
 * text.
 */
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/pp_nomar.h"
#include "tests/game_world.h"

TEST(SelectionRecorder, StartsFromTheRecordWithZeroCountingAsPlaneOne) {
    auto w = gametest::makeWorld("recorder_start");
    // Must be stored before the scene loads, or the component would not start from these values.
    ASSERT_TRUE(w->storage().writeText("save", R"({"PP_NUMBER":0,"MINI_PP_NUMBER":4,"ST_NUMBER_d":"A_STAGE_3"})"));
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    w->frame(gametest::kFrame);
    PP_NOMAR& pn = *gametest::componentOn<PP_NOMAR>(*w, "PP_NOMAL");
    EXPECT_EQ(pn.PP_NUMBER, 1);
    EXPECT_EQ(pn.MINI_PP_NUMBER, 4);
    EXPECT_EQ(pn.ST_NUMBER, "A_STAGE_3");
    // Only the component's copy turns 0 into 1; the record keeps its 0.
    EXPECT_EQ(DataManager::instance->nowPlayer.PP_NUMBER, 0);
}

TEST(SelectionRecorder, PlaneSavesWriteTheRecordAsItIsAndStageSaveStoresTheStage) {
    auto w = gametest::makeWorld("recorder_save");
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    w->frame(gametest::kFrame);
    PP_NOMAR& pn = *gametest::componentOn<PP_NOMAR>(*w, "PP_NOMAL");
    // Differs from the record's 0, so a save that copied this field would show.
    pn.PP_NUMBER = 6;
    pn.PP_NUMBER_SVAE();
    auto saved = data::recordFromJson(*w->storage().readText("save"), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PP_NUMBER, 0);  // the hangar sets the record's choice, not the recorder

    pn.ST_NUMBER = "A_STAGE_9";
    pn.ST_NUMBER_SVAE();
    EXPECT_EQ(pn.ST_NUMBER_test, "A_STAGE_9");
    // Parsed again because the earlier result is a snapshot taken before the stage save.
    saved = data::recordFromJson(*w->storage().readText("save"), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ST_NUMBER_d, "A_STAGE_9");
}
