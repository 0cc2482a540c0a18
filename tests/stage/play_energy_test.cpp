/*
 * Checks how a player plane's energy starts, falls and runs out, by playing short scenes at 60
 * frames per second. The start values come from saved levels and are read back after one frame.
 * The other tests fly a small stage, put copies of templates with a chosen damage on the plane and
 * let physics make the contact. What follows a hit is spread over time, so the expectations are
 * tied to frame counts, and an added or removed frame shifts the later ones in that test.
 */
#include <gtest/gtest.h>

#include "data/ep_lv_manager.h"
#include "enemies/ep_energy.h"
#include "enemies/ep_missle.h"
#include "stage/main_ctrl.h"
#include "stage/pc_ctrl_coordinate.h"
#include "stage/pp_ctrl.h"
#include "tests/stage/play_stage.h"

namespace {
using playtest::Stage;

// The damage is set on the fresh copy before a frame runs, so the contact at the next physics step
// already uses it.
eng::SceneObject& shot(Stage& s, float damage) {
    eng::SceneObject& m = s.dropOnPlane("PLAY_SHOT");
    m.getComponent<EP_MISSLE>()->DAMAGE = damage;
    return m;
}
}  // namespace

TEST(PlayerEnergy, StartEnergyGrowsStepByStepInSinglePrecision) {
    struct Case {
        int level;
        float energy;
    };
    // Each level multiplies the one before by about 1.087: 100, 108.69565, 118.147446. The
    // comparison below is exact, so a closed formula that rounds differently can fail it.
    for (const Case c : {Case{0, 100.0f}, Case{1, 108.69565f}, Case{2, 118.147446f}, Case{3, 128.42114f},
                         Case{5, 151.7263f}, Case{10, 230.20871f}}) {
        SCOPED_TRACE(c.level);
        auto w = gametest::makeWorld("play_energy_table_" + std::to_string(c.level));
        // PP06_LV is raised as well, so plane 6 staying at 100 shows that this entry has no
        // effect. The record must be stored before the scene loads.
        const std::string record =
            "{\"PP01_LV\":" + std::to_string(c.level) + ",\"PP06_LV\":" + std::to_string(c.level) + "}";
        ASSERT_TRUE(w->storage().writeText("save", record));
        ASSERT_TRUE(w->loadSceneNow("PLAY_ENERGY_FLAGS"));
        gametest::frames(*w, 1);
        const PP_ENERGY* p1 = gametest::componentOn<PP_ENERGY>(*w, "PLANE_1");
        EXPECT_EQ(p1->PP_ENEGY, c.energy);
        EXPECT_EQ(p1->PP_FULL_ENEGY, c.energy);
        // Plane 6 has no level of its own; plane 99 ignores the levels.
        EXPECT_EQ(gametest::componentOn<PP_ENERGY>(*w, "PLANE_6")->PP_ENEGY, 100.0f);
        EXPECT_EQ(gametest::componentOn<PP_ENERGY>(*w, "PLANE_99")->PP_ENEGY, 99999.0f);
        EXPECT_EQ(gametest::componentOn<PP_ENERGY>(*w, "PLANE_99")->PP_FULL_ENEGY, 99999.0f);
    }
}

TEST(PlayerEnergy, AHitShowsTheBarKicksTheCameraAndMakesThePlaneUntouchableForSixTenths) {
    Stage s("play_hit_window");
    s.run(3);  // past the steering controller's first energy display
    PP_ENERGY* p = s.plane();
    ASSERT_TRUE(p);
    eng::SceneObject* camera = s.w->find("Main Camera");
    eng::Renderer* model = p->PP->getComponent<eng::Renderer>();

    shot(s, 10);
    gametest::frames(*s.w, 1);  // the contact
    EXPECT_FLOAT_EQ(p->PP_ENEGY, 90);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, -3);
    EXPECT_TRUE(s.w->find("DAMAGE_IMG"));
    gametest::frames(*s.w, 1);  // the reaction begins a frame after the contact
    EXPECT_TRUE(p->CANV->activeSelf());
    EXPECT_EQ(p->ProgressIndicator->text, "90");
    EXPECT_EQ(p->ProgressIndicator_TOP->text, "90");
    EXPECT_FLOAT_EQ(p->LoadingBar->fillAmount, 0.9f);
    EXPECT_FLOAT_EQ(p->LoadingBar_TOP->fillAmount, 0.9f);
    EXPECT_TRUE(p->mini_bob->activeSelf());
    EXPECT_FALSE(s.planeCollider()->enabled());
    EXPECT_EQ(model->material().emissionColor, (eng::Color{1, 1, 1, 1}));
    gametest::frames(*s.w, 9);  // 0.18 s after the contact
    EXPECT_EQ(camera->transform().localPosition(), eng::Vec3(0, 0, 0));

    // 0.3 s after the first hit a second shot cannot land.
    gametest::frames(*s.w, 7);
    eng::SceneObject& blocked = shot(s, 10);
    gametest::frames(*s.w, 12);
    EXPECT_FLOAT_EQ(p->PP_ENEGY, 90);
    // Left in place, this shot could land once the collider comes back and spoil the 80 expected
    // below.
    s.w->destroy(blocked);
    gametest::frames(*s.w, 12);  // 0.7 s
    EXPECT_TRUE(s.planeCollider()->enabled());
    EXPECT_EQ(model->material().emissionColor, (eng::Color{0, 0, 0, 1}));

    // A hit at 0.7 s lands and restarts the blink and the bar's 2.5 s display.
    shot(s, 10);
    // One frame for the contact and one for the reaction, as with the first shot.
    gametest::frames(*s.w, 2);
    EXPECT_FLOAT_EQ(p->PP_ENEGY, 80);
    EXPECT_FALSE(s.planeCollider()->enabled());
    // Counted from the first shot, this reaches frame 200 and the last check frame 236; the second
    // reaction began on frame 44.
    gametest::frames(*s.w, 156);  // the first display would have ended 12 frames ago
    EXPECT_TRUE(p->CANV->activeSelf());
    EXPECT_TRUE(s.planeCollider()->enabled());
    gametest::frames(*s.w, 36);
    EXPECT_FALSE(p->CANV->activeSelf());
}

TEST(PlayerEnergy, EnemyBodiesHurtOnlyWithDamageAboveZero) {
    struct Case {
        float damage;
        float energyAfter;
    };
    for (const Case c : {Case{20, 81}, Case{0, 100}, Case{-5, 100}}) {
        SCOPED_TRACE(c.damage);
        Stage s("play_body_" + std::to_string(static_cast<int>(c.damage)));
        // Set on the template, because the copy scales its damage on its start: 20 * 0.95 = 19
        // leaves 81.
        s.w->findTemplate("PLAY_BODY")->getComponent<EP_ENERGY>()->DAMAGE = c.damage;
        s.dropOnPlane("PLAY_BODY");
        s.run(3.0f / 60);
        EXPECT_FLOAT_EQ(s.plane()->PP_ENEGY, c.energyAfter);  // the body's damage is scaled by 0.95 on its start
        EXPECT_EQ(s.planeCollider()->enabled(), c.energyAfter == 100);
    }
}

TEST(PlayerEnergy, TheLossStopsRigAndPlaneSlowsTheGameAndOpensTheFailurePanelUnlessCleared) {
    struct Case {
        const char* name;
        bool cleared;
        int lethalShots;  // several in one step must not run the loss twice
    };
    for (const Case c : {Case{"play_loss", false, 1}, Case{"play_loss_cleared", true, 1}, Case{"play_loss_double", false, 2}}) {
        SCOPED_TRACE(c.name);
        Stage s(c.name);
        MAIN_CTRL* rig = gametest::componentOn<MAIN_CTRL>(*s.w, "MAIN_CTRL");
        // A speed other than 0 is needed to make the stop visible.
        rig->Speed = 2;
        if (c.cleared) s.any("MISSION_CLEAR")->setActive(true);
        eng::SceneObject* panel = s.w->find("DEAD_PANNEL_1")->findChild("DEAD_PANNEL");
        ASSERT_TRUE(s.w->find("MINI_PLAYER_PLANE_0(Clone)"));

        // With two shots, 200 damage arrives in one step, yet the energy must end at 0 and a
        // single PLAY_BOB copy appear, so the second contact must change nothing.
        for (int i = 0; i < c.lethalShots; ++i) shot(s, 100);  // exactly the energy left
        s.run(1.0f / 60);
        EXPECT_FLOAT_EQ(s.plane()->PP_ENEGY, 0);
        EXPECT_FLOAT_EQ(rig->Speed, 0);
        EXPECT_EQ(gametest::componentOn<PC_CTRL_COORDINATE>(*s.w, "PLAYER_PLANE")->Speed, 0);
        EXPECT_FALSE(s.planeCollider()->enabled());
        EXPECT_EQ(s.count("PLAY_BOB(Clone)"), 1);
        s.run(1.0f / 60);
        EXPECT_FALSE(s.w->find("MINI_PLAYER_PLANE_0(Clone)"));

        s.run(0.5f);
        EXPECT_EQ(s.count("PLAY_BOB(Clone)"), 2);
        EXPECT_EQ(panel->activeSelf(), !c.cleared);
        s.run(0.05f);
        EXPECT_FALSE(s.planeObject());
        EXPECT_FLOAT_EQ(s.w->time().timeScale, 0.1f);
        EXPECT_FLOAT_EQ(gametest::componentOn<PP_CTRL>(*s.w, "PLAYER_CTRL")->TIME_SPEED, 0.1f);
        // Thirty more frames must not add a third copy.
        s.run(0.5f);
        EXPECT_EQ(s.count("PLAY_BOB(Clone)"), 2);
    }
}
