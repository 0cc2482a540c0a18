// The player's options inside a stage (the shipped stage 1 and its templates):
// screen shake off keeps the camera still, reduced flashes soften every flash
// and drop the full-screen one, and the colour-safe palette gives enemy shots
// and items shapes of their own.
#include <gtest/gtest.h>

#include <functional>

#include "effects/options.h"
#include "enemies/ep_energy.h"
#include "stage/main_ctrl.h"
#include "stage/pp_energy.h"
#include "tests/game_world.h"

namespace {

// Runs prefs before the scene loads, so objects that read the options as they start already see
// them; each call builds its own world, so no choice carries over from one case to the next. A
// failed load is recorded with EXPECT, which does not stop the function, and the world is still
// returned.
std::unique_ptr<eng::World> stageWith(const std::string& test, const std::function<void(eng::World&)>& prefs) {
    auto w = gametest::makeWorld(test);
    prefs(*w);
    EXPECT_TRUE(w->loadSceneNow("A_STAGE_1"));
    gametest::frames(*w, 30);  // the plane is launched
    return w;
}

const eng::Renderer* modelOf(eng::SceneObject& copy) { return copy.getComponentInChildren<eng::Renderer>(); }

}  // namespace

TEST(StageOptions, TheColourSafePaletteGivesShotsAndItemsTheirOwnShapes) {
    for (const bool safe : {false, true}) {
        SCOPED_TRACE(safe ? "colour-safe" : "normal");
        auto w = stageWith("options_palette", [&](eng::World& w) { effects::setColourSafePalette(w, safe); });
        // Template name first, then the model node its copy should draw: POW_DROP must show
        // POW_ITEM normally and POW_ITEM_SAFE with the palette on.
        const std::pair<const char*, const char*> kinds[] = {
            {"EP_SHOT", "EP_SHOT"}, {"POW_DROP", "POW_ITEM"}, {"LIFE_DROP", "LIFE_ITEM"}};
        for (const auto& [name, node] : kinds) {
            SCOPED_TRACE(name);
            eng::SceneObject* source = w->findTemplate(name);
            ASSERT_NE(source, nullptr);
            eng::SceneObject& copy = w->spawn(*source, {0, 0, 40}, eng::Quat(1, 0, 0, 0));
            // The node is read one frame after the spawn, which gives the copy's start code time
            // to choose it.
            gametest::frames(*w, 1);
            eng::Renderer* r = copy.getComponentInChildren<eng::Renderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->modelNode, std::string(node) + (safe ? "_SAFE" : ""));
            EXPECT_GE(r->drawnModel().node, 0) << "the model has the node: no primitive stands in";
        }
        // The template keeps its own look: the next copy decides afresh.
        EXPECT_EQ(modelOf(*w->findTemplate("EP_SHOT"))->modelNode, "EP_SHOT");
    }
}

// The run with shake on is the control: it proves that both sequences do move the camera, without
// which the zero offsets of the other run would mean nothing.
TEST(StageOptions, ScreenShakeOffKeepsTheCameraStillThroughHitsAndBlasts) {
    for (const bool shake : {true, false}) {
        SCOPED_TRACE(shake ? "shake on" : "shake off");
        auto w = stageWith("options_shake", [&](eng::World& w) { effects::setScreenShake(w, shake); });
        PP_ENERGY* energy = gametest::componentOn<PP_ENERGY>(*w, "PLAYER_PLANE_0(Clone)");
        ASSERT_NE(energy, nullptr);
        ASSERT_TRUE(energy->PARANT_MC);
        energy->startSequence("Paten1");  // the hit's camera kick
        // Read with no frame in between, so the first kick has to happen inside startSequence
        // itself. The offset must differ from zero exactly when shake is true.
        EXPECT_EQ(energy->PARANT_MC->localPosition() != eng::Vec3(0, 0, 0), shake);
        gametest::frames(*w, 20);
        // The comparison is exact: after the kick the sequence has to put the parent back at zero,
        // not just near it.
        EXPECT_EQ(energy->PARANT_MC->localPosition(), eng::Vec3(0, 0, 0));
        MAIN_CTRL* rig = gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL");
        ASSERT_TRUE(rig && rig->CM);
        rig->startSequence("EP_DEAD_PATTEN");  // a blast's shake
        EXPECT_EQ(rig->CM->transform().localPosition() != eng::Vec3(0, 0, 0), shake);
    }
}

TEST(StageOptions, ReducedFlashesSoftenHitFlashesAndLeaveOutTheFullScreenOne) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        auto w = stageWith("options_flash", [&](eng::World& w) { effects::setReducedFlashes(w, reduced); });
        MAIN_CTRL* rig = gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL");
        ASSERT_TRUE(rig && rig->DAMAGE_IMG);
        rig->startSequence("DAMAGE_PATTEN");
        EXPECT_EQ(rig->DAMAGE_IMG->activeSelf(), !reduced);

        eng::SceneObject& enemy = w->spawn(*w->findTemplate("EP_FIGHTER"), {0, 0, 40}, eng::Quat(1, 0, 0, 0));
        gametest::frames(*w, 1);
        EP_ENERGY* target = enemy.getComponentInChildren<EP_ENERGY>();
        ASSERT_TRUE(target && target->monster);
        target->Hit_White();
        // Read straight after Hit_White, before a frame can change the flash. The true argument
        // lets the search include inactive children.
        const eng::Color shown = target->monster->getComponentInChildren<eng::Renderer>(true)->material().emissionColor;
        const float k = reduced ? effects::kReducedFlash : 1.0f;
        // R and G are on a 0 to 255 scale and the material on 0 to 1: an R of 51 should show as
        // 0.2 in full, and as 0.2 times kReducedFlash when reduced.
        EXPECT_NEAR(shown.r, target->R / 255 * k, 1e-5f);
        EXPECT_NEAR(shown.g, target->G / 255 * k, 1e-5f);
    }
}
