/*
 * Checks the pieces that end the game: the sweep that clears the course, the flight to the tree
 * and the closing scene that fades into the next one. sceneWorld loads a small scene for a test,
 * which then activates an object or calls onTriggerEnter by hand and runs a counted number of
 * frames. Sixty frames make one second at time scale 1, so the frame counts are the timing being
 * tested. The counts add up within a test, and changing one shifts the later checks.
 */
#include <gtest/gtest.h>

#include "stage/coin.h"
#include "stage/endings.h"
#include "stage/main_ctrl.h"
#include "stage/pc_ctrl_coordinate.h"
#include "stage/pp_ctrl.h"
#include "tests/stage/clear_stage.h"

using cleartest::objectNamed;

namespace {
// Loads the scene into a world of its own and runs one frame, so the objects have started before a
// test touches them. Throws if the scene does not load, which fails the test before it can look up
// absent objects.
std::unique_ptr<eng::World> sceneWorld(const std::string& test, const char* scene) {
    auto w = gametest::makeWorld(test);
    if (!w->loadSceneNow(scene)) throw std::runtime_error(std::string("scene ") + scene + " did not load");
    gametest::frames(*w, 1);
    return w;
}
}  // namespace

// ---------------------------------------------------------------- FINAL_END

TEST(FinalSweep, OnActivationLiesAcrossTheCourseBelowTheRig) {
    auto w = sceneWorld("ending_sweep_place", "END_SWEEP");
    eng::SceneObject& sweep = *objectNamed(*w, "FINAL_END");
    // Read before activation, because z is the one coordinate the sweep keeps; x and y are set to
    // 0 and -20.
    const float z = sweep.transform().position().z;
    sweep.setActive(true);
    EXPECT_EQ(sweep.parent(), nullptr);
    EXPECT_NEAR(glm::length(sweep.transform().position() - eng::Vec3(0, -20, z)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(sweep.transform().eulerAngles()), 0, 1e-3f);
    EXPECT_EQ(sweep.transform().localScale(), eng::Vec3(0.873f));
}

TEST(FinalSweep, RemovesEnemiesAndShotsAndSendsCoinsToThePlane) {
    auto w = sceneWorld("ending_sweep", "END_SWEEP");
    // These are Refs and not raw pointers because the sweep destroys two of the objects: a Ref
    // then compares equal to nullptr, where a raw pointer would dangle.
    eng::Ref<eng::SceneObject> enemy = w->find("ENEMY"), shot = w->find("SHOT"), bystander = w->find("BYSTANDER");
    eng::SceneObject& coin = *w->find("COIN_ROOT");
    const eng::Vec3 coinStart = coin.transform().position();
    objectNamed(*w, "FINAL_END")->setActive(true);
    gametest::frames(*w, 3);
    EXPECT_EQ(enemy, nullptr);
    EXPECT_EQ(shot, nullptr);
    EXPECT_TRUE(bystander);
    COIN_CTRL& pull = *coin.getComponent<COIN_CTRL>();
    EXPECT_EQ(pull.enemyMoveSpeed, 22);
    EXPECT_EQ(pull.target.get(), &w->find("PLAYER_PLANE")->transform());

    gametest::frames(*w, 60);  // one second more
    // 63 frames have run since activation and the pull is counted for 62 of them: 22 x 62 / 60 =
    // 22.7 units. The tolerance of 0.5 is a little more than one frame's travel of 0.37.
    EXPECT_NEAR(glm::length(coin.transform().position() - coinStart), 22 * 62 * gametest::kFrame, 0.5f);
    gametest::frames(*w, 120);
    EXPECT_FALSE(coin.activeSelf());  // taken on contact
    EXPECT_EQ(EP_LV_MANAGER::instance->COIN_SCORE, 7);
}

// ---------------------------------------------------------------- ENDING_INGAME

TEST(InGameEnding, ThePlaneIsPulledToBothMarkersTheTreeGrowsOnceAndTheRigCrawls) {
    auto w = sceneWorld("ending_ingame", "END_ENDING_INGAME");
    eng::SceneObject& plane = *w->find("PLAYER_PLANE");
    ENDING_INGAME& first = *gametest::componentOn<ENDING_INGAME>(*w, "GATE");
    ENDING_INGAME& second = *gametest::componentOn<ENDING_INGAME>(*w, "GATE_1");
    eng::SceneObject& somethingElse = w->createObject("RIG_VOLUME");
    // Slowed on purpose, so the check for 1 below proves that the first leg restores normal time.
    w->time().timeScale = 0.1f;

    second.onTriggerEnter(somethingElse);  // the second leg waits for the plane itself
    EXPECT_FALSE(second.TREE_TOUCH);
    // Unlike the second leg, the first starts for an object that is not the plane. It stops the
    // plane's own movement, which would otherwise work against the pull.
    first.onTriggerEnter(somethingElse);
    EXPECT_EQ(gametest::componentOn<PC_CTRL_COORDINATE>(*w, "PLAYER_PLANE")->Speed, 0);
    EXPECT_EQ(gametest::componentOn<PP_CTRL>(*w, "PLAYER_CTRL")->TIME_SPEED_STOP, 1);
    EXPECT_EQ(w->time().timeScale, 1);
    gametest::frames(*w, 30);
    // The pull runs at 11 units a second, so half a second covers 5.5 units. The marker at x = 11
    // is reached after one second, and the remaining half second must not carry the plane past it.
    EXPECT_NEAR(plane.transform().position().x, 11 * 0.5f, 0.01f);
    gametest::frames(*w, 60);
    EXPECT_NEAR(glm::length(plane.transform().position() - eng::Vec3(11, 0, 0)), 0, 0.2f);

    second.onTriggerEnter(plane);
    // Starting the second leg ends the first; with both active the plane would be drawn to two
    // markers at once.
    EXPECT_FALSE(first.BOX_TOUCH);
    gametest::frames(*w, 60);
    EXPECT_NEAR(plane.transform().position().z, 11, 0.01f);  // heading for the second marker only
    EXPECT_NEAR(plane.transform().position().x, 11, 0.01f);

    eng::Transform& tree = w->find("TREE")->transform();
    // 60 + 59 = 119 frames is just short of two seconds, and two more frames pass it.
    gametest::frames(*w, 59);
    EXPECT_FALSE(second.TREE_BIG_START);
    gametest::frames(*w, 2);  // two seconds since the second leg began
    EXPECT_TRUE(second.TREE_BIG_START);
    EXPECT_NEAR(glm::length(plane.transform().position() - eng::Vec3(11, 0, 22)), 0, 0.2f);
    gametest::frames(*w, 30);
    EXPECT_NEAR(tree.localScale().x, 2.5f + gametest::kFrame, 1e-5f);  // at 2.5 it grows once more, then stays
    // The rig stands still at first and gets its crawl of 1.5 some time within the next 100
    // frames.
    EXPECT_EQ(gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL")->Speed, 0);
    gametest::frames(*w, 100);
    EXPECT_EQ(gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL")->Speed, 1.5f);
}

TEST(InGameEnding, APlaneExactlyOnTheMarkerStaysPut) {
    auto w = sceneWorld("ending_on_marker", "END_ENDING_INGAME");
    eng::SceneObject& plane = *w->find("PLAYER_PLANE");
    plane.transform().setPosition({11, 0, 0});
    gametest::componentOn<ENDING_INGAME>(*w, "GATE")->onTriggerEnter(plane);
    gametest::frames(*w, 10);
    // The distance to the marker is zero here, and normalizing a zero vector gives NaN. NaN equals
    // nothing, so the exact comparison would catch it.
    const eng::Vec3 p = plane.transform().position();
    EXPECT_EQ(p, eng::Vec3(11, 0, 0));
}

// ---------------------------------------------------------------- ENDING

TEST(EndingScene, FadesAfterTwoSecondsAndLoadsItsSceneOrLiftsTheFadeWhenThereIsNone) {
    // The first name has a scene and the second has none, so one pass ends in the new scene and
    // the other has to recover in the old one.
    for (const char* next : {"END_ENDING_NEXT", "END_NO_SUCH_SCENE"}) {
        SCOPED_TRACE(next);
        auto w = gametest::makeWorld("ending_scene");
        ASSERT_TRUE(w->loadSceneNow("END_ENDING"));
        gametest::componentOn<ENDING>(*w, "ENDING")->Stage_Scene = next;
        const bool exists = w->hasScene(next);
        // Frame 119 is just before two seconds and frame 121 just after. The load gets 62 more
        // frames, about one second of fading.
        gametest::frames(*w, 119);
        EXPECT_FALSE(objectNamed(*w, "BLACK_SCREEN")->activeSelf());
        gametest::frames(*w, 2);
        EXPECT_TRUE(objectNamed(*w, "BLACK_SCREEN")->activeSelf());
        gametest::frames(*w, 62);
        EXPECT_EQ(w->activeSceneName(), exists ? next : "END_ENDING");
        if (!exists) {
            EXPECT_FALSE(objectNamed(*w, "BLACK_SCREEN")->activeSelf());
        }
    }
}
