// Stage 1's boss fight happens in place: the rig hold of the arena stops the
// rig when the play area reaches it and keeps it still until the clear.
#include <gtest/gtest.h>

#include "bosses/boss_weapons.h"
#include "tests/e2e/stage_run.h"
#include "tests/temp_dir.h"

TEST(StageOneArena, TheRigHoldStopsTheRigAtTheArenaUntilTheClear) {
    float heldAt = -1, savedSpeed = -1;
    bool bossActiveWhenHeld = false, movedWhileHeld = false;
    app::AutopilotSettings pilot;
    const e2e::StageRun run = e2e::flyStage(
        SKY_ASSET_DIR, testdirs::kept("stage1_arena"), pilot, 1.0f / 60.0f, 300, "A_STAGE_1", [&](eng::World& w) {
            eng::SceneObject* hold = w.find("BOSS_STOP");
            if (!hold) return;
            auto* rig = w.find("MAIN_CTRL")->getComponent<MAIN_CTRL>();
            if (heldAt < 0 && hold->getComponent<BOSS_STOP>()->started()) {
                heldAt = w.time().time;
                savedSpeed = hold->getComponent<BOSS_STOP>()->ORIGINAL_SPEED;
                bossActiveWhenHeld = w.find("BOSS_010") != nullptr;
            }
            if (heldAt >= 0 && rig->Speed != 0) movedWhileHeld = true;
        });
    ASSERT_EQ(run.outcome, e2e::Outcome::Cleared);
    ASSERT_GT(heldAt, 0);
    EXPECT_TRUE(bossActiveWhenHeld);
    EXPECT_FLOAT_EQ(savedSpeed, 1.3f);
    EXPECT_FALSE(movedWhileHeld);
    EXPECT_GT(run.endTime, heldAt);
}
