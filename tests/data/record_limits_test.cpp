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
            "save", R"({"TOTAL_SCORE":2147483647,"STAR_TOTAL":2147483647,"PP01_LV":2147483647,"PP_NUMBER":1,"coin":3.4028234e38})"));
    }
    eng::LogCapture log;
    cleartest::Stage s("limits_clear", "A_STAGE_10", false, /*keepData=*/true);
    EXPECT_TRUE(log.contains("\"PP01_LV\" 2147483647 is out of range")) << log.text();
    EXPECT_TRUE(std::isfinite(s.plane().PP_FULL_ENEGY));
    s.levels().COIN_SCORE = 1e37f;  // pays more than the purse can hold
    s.activateClear();
    gametest::frames(*s.w, 2);
    EXPECT_EQ(s.record().TOTAL_SCORE, kMax);
    EXPECT_EQ(s.record().STAR_TOTAL, kMax);
    EXPECT_EQ(s.record().ST_CLEAR_1_NUMBER[10], 1);
    EXPECT_EQ(s.saved().TOTAL_SCORE, kMax);
    EXPECT_EQ(s.saved().STAR_TOTAL, kMax);
    // A full purse stays full: overflowed to infinity, the save would hold null and fail to read.
    EXPECT_EQ(s.record().coin, std::numeric_limits<float>::max());
    EXPECT_EQ(s.saved().coin, std::numeric_limits<float>::max());
}
