// Stage 1 flown again and again in one process, the way the replay button
// loads it, is flown exactly as in a fresh process: same clear, same frames, same boss
// time, same end, and the kept stage manager starts each run's coin score from zero.
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "tests/e2e/stage_run.h"
#include "tests/temp_dir.h"

TEST(StageOneReplay, EveryReplayInOneProcessFliesLikeAFreshStart) {
    const e2e::StageRun fresh = e2e::flyStage(SKY_ASSET_DIR, testdirs::kept("replay_fresh"), {});
    ASSERT_EQ(fresh.outcome, e2e::Outcome::Cleared) << "fresh run ended at " << fresh.endTime << " s";

    auto world = e2e::makeStageWorld(SKY_ASSET_DIR, testdirs::kept("replay_loop"));
    eng::World& w = *world;
    w.setInputSource(std::make_shared<app::Autopilot>(w));
    ASSERT_TRUE(w.loadSceneNow("A_STAGE_1"));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        if (run > 0) {
            // The old scene ends part-way into a physics step, as a real frame rate leaves it.
            w.time().stepAccumulator = run == 1 ? 0.005 : 0.012;
            ASSERT_TRUE(e2e::replay(w));
            ASSERT_NE(EP_LV_MANAGER::instance.get(), nullptr);
            EXPECT_EQ(EP_LV_MANAGER::instance->COIN_SCORE, 0);
        }
        const e2e::StageRun r = e2e::flyLoaded(w);
        ASSERT_EQ(r.outcome, e2e::Outcome::Cleared) << "ended at " << r.endTime << " s, lowest energy " << r.lowestEnergy;
        EXPECT_EQ(r.frames, fresh.frames);
        EXPECT_NEAR(r.bossTime, fresh.bossTime, 0.1f);
        EXPECT_NEAR(r.endTime, fresh.endTime, 0.5f);
        EXPECT_NEAR(r.lowestEnergy, fresh.lowestEnergy, 0.5f);
    }
    ASSERT_NE(data::record(), nullptr);
    EXPECT_EQ(data::record()->ST_CLEAR_1_NUMBER[1], 1);
}
