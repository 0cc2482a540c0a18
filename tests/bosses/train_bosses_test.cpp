/*
 * Plays the two train bosses and the markers' mover in the scene BOSS_T_TRAINS, stepping it by
 * frames or seconds. The tests break single segments, then follow the death blasts from the tail
 * by which BOM objects appear and which segments are hidden. Times are measured from the moment
 * DEAD is seen running until the clear object shows. A fresh BossScene per test keeps one fight's
 * damage out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/boss_03.h"
#include "tests/bosses/boss_scene.h"

using bosstest::BossScene;

namespace {
// Both ends of a measured span are seen only at a frame's end, so the clear times below may be off
// by two of these.
constexpr double kFrame = 1.0 / 60;
}

// The looper's 28 slots hold four markers over and over, so each touch matches
// several slots and the last match decides: the course is C1, C2, C3, C4, C1 ...
TEST(TrainBosses, MoverFliesItsCourseTheLaterSlotWinsAndTheLastStretchIsFaster) {
    BossScene s("boss_03_course", "BOSS_T_TRAINS");
    auto& m = s.boss<BOSS_03>("LOOPER");
    // The mover needs a frame to pick its first target; before that there is nothing to compare.
    s.frames(1);
    ASSERT_TRUE(m.target);
    EXPECT_EQ(&m.target->object(), s.obj("C1"));
    std::vector<std::string> visited;
    std::vector<float> speeds;
    // Capped at 600 frames, so a mover that stops short fails on the lists below and does not hang
    // the test.
    for (int i = 0; i < 10 * 60 && visited.size() < 5; ++i) {
        eng::Transform* before = m.target.get();
        s.frames(1);
        if (m.target.get() != before) {
            visited.push_back(m.target->object().name());
            speeds.push_back(m.target01_SPEED);
        }
    }
    // Entry i pairs the new target with the speed just after the marker before it was passed. So
    // the 8 first stands beside C3, once C2 is behind, and the 5 returns beside C1, once C4 is.
    EXPECT_EQ(visited, (std::vector<std::string>{"C2", "C3", "C4", "C1", "C2"}));
    // C2 fills slot 18 (+3 on passing it), C4 fills slot 28 (-3).
    EXPECT_EQ(speeds, (std::vector<float>{5, 8, 8, 5, 5}));
    s.seconds(0.6);
    EXPECT_GT(glm::dot(s.obj("LOOPER/NOSE")->transform().forward(), eng::Vec3(1, 0, 0)), 0.9f)
        << "turned toward its travel on the C1 to C2 leg";
}

TEST(TrainBosses, MoverWithoutAnEighthMarkerNeverChasesButRidesWithTheRig) {
    BossScene s("boss_03_no_eighth", "BOSS_T_TRAINS");
    s.frames(1);
    const eng::Vec3 from = s.obj("NO_EIGHTH")->transform().position();
    s.seconds(1);
    const eng::Vec3 moved = s.obj("NO_EIGHTH")->transform().position() - from;
    // Two units in one second, with a margin of 0.05 that covers one frame's travel of 0.033.
    EXPECT_NEAR(moved.x, 0, 1e-5);
    EXPECT_NEAR(moved.z, 2, 0.05) << "the rig's speed of 2 along its own forward axis";
}

TEST(TrainBosses, Boss17EndsWithItsHeadAndBlowsTheTrainUpFromTheTail) {
    BossScene s("boss_17", "BOSS_T_TRAINS");
    auto& b = s.boss<BOSS_17>("BOSS_17");
    s.seconds(1);
    s.destroy("M17_0/EP_BG_0");
    double dead = s.until([&] { return b.sequenceRunning("DEAD"); }, 1.1);
    ASSERT_GT(dead, 0);
    // The other sixteen still stand, so the head alone ended the fight.
    for (int k = 1; k < 17; ++k) EXPECT_TRUE(s.obj("M17_" + std::to_string(k) + "/EP_BG_" + std::to_string(k))) << k;
    for (int k = 0; k < 17; ++k) EXPECT_EQ(b.EP_BG_STOP[k]->target01_SPEED, 0) << k;

    // Step n (from 1) frees BOM_n and hides movers 17 - 2n and 18 - 2n; the last also 0 and the coin.
    const float riderZ = s.obj("M17_2")->transform().position().z;
    // The first blast comes with DEAD itself, so the loop waits only between steps: n = 1 finds 16
    // and 15 hidden, n = 8 finds 2 and 1.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        eng::SceneObject* bom = s.obj("BOM_" + std::to_string(n));
        ASSERT_TRUE(bom) << "freed from the train";
        EXPECT_TRUE(bom->activeSelf());
        EXPECT_FALSE(s.active("M17_" + std::to_string(17 - 2 * n)));
        EXPECT_FALSE(s.active("M17_" + std::to_string(18 - 2 * n)));
        if (n < 8) {
            EXPECT_TRUE(s.active("M17_" + std::to_string(16 - 2 * n))) << "the next pair still stands";
            EXPECT_FALSE(s.obj("BOM_" + std::to_string(n + 1)));
            s.seconds(0.2);
        }
    }
    EXPECT_FALSE(s.active("M17_0"));
    ASSERT_TRUE(s.obj("COIN"));
    EXPECT_TRUE(s.obj("COIN")->activeSelf());
    // M17_2 belongs to the last pair hidden, so it has the longest ride to measure.
    EXPECT_GT(s.obj("M17_2")->transform().position().z, riderZ) << "riders kept pace with the rig until hidden";
    double cleared = s.until([&] { return s.active("CLEAR_17"); }, 2.5);
    // Seven gaps of 0.2 s and then 2 s make 3.4 s.
    EXPECT_NEAR(cleared - dead, 7 * 0.2 + 2, 2 * kFrame + 1e-6);
    EXPECT_FALSE(s.obj("BOSS_17")->activeSelf()) << "hidden, the clear shown all the same";
}

TEST(TrainBosses, Boss0301NeedsEverySegmentAndClearsNineBlastsLater) {
    BossScene s("boss_03_01", "BOSS_T_TRAINS");
    auto& b = s.boss<BOSS_03_01>("BOSS_03_01");
    s.frames(1);
    for (int k = 1; k <= 17; ++k) s.destroy("M31_" + std::to_string(k) + "/EP_BG_" + std::to_string(k));
    // Longer than the 1.1 s in which DEAD must start once the last segment falls.
    s.seconds(2);
    EXPECT_TRUE(b.sequenceRunning("Paten1")) << "EP_BG_18 stands";
    s.destroy("M31_18/EP_BG_18");
    double dead = s.until([&] { return b.sequenceRunning("DEAD"); }, 1.1);
    ASSERT_GT(dead, 0);
    EXPECT_TRUE(s.obj("BOM_9") && s.obj("BOM_9")->activeSelf()) << "from the highest index down";
    EXPECT_FALSE(s.active("M31_18"));
    EXPECT_FALSE(s.active("M31_17"));
    EXPECT_TRUE(s.active("M31_16"));
    // Eight gaps of 0.2 s lead from BOM_9 to BOM_1.
    s.seconds(1.6);
    EXPECT_TRUE(s.obj("BOM_1") && s.obj("BOM_1")->activeSelf());
    EXPECT_FALSE(s.active("M31_0"));
    double cleared = s.until([&] { return s.active("CLEAR_31"); }, 3.5);
    EXPECT_NEAR(cleared - dead, 8 * 0.2 + 3, 2 * kFrame + 1e-6);
}

TEST(TrainBosses, Boss0301SinksTurningWhileDown) {
    BossScene s("boss_03_01_down", "BOSS_T_TRAINS");
    auto& b = s.boss<BOSS_03_01>("BOSS_03_01");
    s.frames(1);
    // Set by hand, so the sinking is tested without the fight that leads to it.
    b.DOWN = true;
    s.seconds(1);
    EXPECT_NEAR(s.obj("BOSS_03_01")->transform().position().y, -5, 0.1);
    EXPECT_NEAR(s.obj("BOSS_03_01")->transform().eulerAngles().y, 5, 0.1);
}
