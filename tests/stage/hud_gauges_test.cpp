// The HUD's read-only figures on the shipped stage 1: the progress line follows
// the rig to where the boss wakes, and the boss bar shows what its parts have left.
#include <gtest/gtest.h>

#include "enemies/ep_energy.h"
#include "stage/hud_gauges.h"
#include "tests/stage/clear_stage.h"

namespace {

using cleartest::objectNamed;
using cleartest::Stage;

TEST(StageProgress, FillsWithTheRigsWayToWhereTheBossWakes) {
    Stage s("hud_progress", "A_STAGE_1");
    gametest::frames(*s.w, 2);
    const eng::UiImage& fill = *objectNamed(*s.w, "STAGE_PROGRESS")->findChild("FILL")->getComponent<eng::UiImage>();
    EXPECT_NEAR(fill.fillAmount, 0, 0.01f);
    eng::Transform& rig = s.w->find("MAIN_CTRL")->transform();
    const float wakes = s.w->find("SP_BOSS")->transform().position().z -
                        (s.w->find("EP_START")->transform().position().z - rig.position().z);
    for (const float share : {0.5f, 1.0f}) {
        eng::Vec3 at = rig.position();
        at.z = share * wakes;
        rig.setPosition(at);
        gametest::frames(*s.w, 1);
        EXPECT_NEAR(fill.fillAmount, share, 0.02f) << share;  // the rig flies on a little within the frame
    }
}

TEST(BossGauge, ShowsOnlyWhileTheBossFightsAndFallsWithItsPartsEnergy) {
    Stage s("hud_boss", "A_STAGE_1");
    gametest::frames(*s.w, 12);
    eng::SceneObject& frame = *objectNamed(*s.w, "BOSS_GAUGE")->findChild("FRAME");
    EXPECT_FALSE(frame.activeSelf()) << "no boss yet";
    eng::SceneObject& boss = *objectNamed(*s.w, "BOSS_HOLDER")->child(0);
    boss.setActive(true);
    gametest::frames(*s.w, 12);
    ASSERT_TRUE(frame.activeSelf());
    const eng::UiImage& fill = *frame.findChild("FILL")->getComponent<eng::UiImage>();
    EXPECT_NEAR(fill.fillAmount, 1, 1e-4f);
    for (EP_ENERGY* part : boss.getComponentsInChildren<EP_ENERGY>(true)) part->EP_ENEGY /= 4;
    gametest::frames(*s.w, 12);
    EXPECT_NEAR(fill.fillAmount, 0.25f, 1e-3f);
    for (EP_ENERGY* part : boss.getComponentsInChildren<EP_ENERGY>(true)) part->EP_ENEGY = 0;
    gametest::frames(*s.w, 12);
    EXPECT_FALSE(frame.activeSelf()) << "nothing left to show";
}

}  // namespace
