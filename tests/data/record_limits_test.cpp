// Records at the edges of their ranges played through a stage: nothing wraps,
// nothing runs away, and the stage still ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/stage/clear_stage.h"

namespace {
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
}

TEST(RecordLimits, HugeCountersAndLevelsSaturateThroughAClear) {
    {
        auto w = gametest::makeWorld("limits_clear");
        ASSERT_TRUE(w->storage().writeText(
            "save", R"({"TOTAL_SCORE":2147483647,"STAR_TOTAL":2147483647,"PP01_LV":2147483647,"PP_NUMBER":1})"));
    }
    eng::LogCapture log;
    cleartest::Stage s("limits_clear", "A_STAGE_10", false, /*keepData=*/true);
    EXPECT_TRUE(log.contains("\"PP01_LV\" 2147483647 is out of range")) << log.text();
    EXPECT_TRUE(std::isfinite(s.plane().PP_FULL_ENEGY));
    s.levels().COIN_SCORE = 5000;
    s.activateClear();
    gametest::frames(*s.w, 2);
    EXPECT_EQ(s.record().TOTAL_SCORE, kMax);
    EXPECT_EQ(s.record().STAR_TOTAL, kMax);
    EXPECT_EQ(s.record().ST_CLEAR_1_NUMBER[10], 1);
    EXPECT_EQ(s.saved().TOTAL_SCORE, kMax);
    EXPECT_EQ(s.saved().STAR_TOTAL, kMax);
}
