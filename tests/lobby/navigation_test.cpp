// Moving between the lobby's two screens and the launch into a stage.
#include <gtest/gtest.h>

#include "data/ep_lv_manager.h"
#include "lobby/next_scene.h"
#include "lobby/scene_lookup.h"
#include "services/game_manager.h"
#include "tests/lobby/lobby_world.h"

namespace {

// Both helpers dereference what they find without a check, so they work only while a lobby scene
// with these objects active is loaded. Fetch the rig again after a scene load instead of keeping
// the reference, as the speed test does.
eng::Animator& rigOf(eng::World& w) { return *w.find("LOBBY_RIG")->getComponent<eng::Animator>(); }
NEXT_SCENE& launcherOf(eng::World& w) { return *gametest::componentOn<NEXT_SCENE>(w, "NEXT_SCENE"); }

// Pixels that the swipe detector's projection turns into `units` world units across.
float pixelsFor(eng::World& w, float units) {
    eng::Camera& cam = *w.mainCamera();
    // The depth comes from the detector's own field, so the conversion follows it if the scene
    // changes.
    const float depth = gametest::componentOn<MOVE_SLIDE>(w, "MOVE_SLIDE_MG")->ab;
    const eng::Vec3 a = cam.screenToWorldPoint({0, 600}, depth), b = cam.screenToWorldPoint({100, 600}, depth);
    // Two points 100 pixels apart give the world width of 100 pixels at that depth. If they span
    // 0.25 units, 0.16 units need 64 pixels. Negative units give negative pixels, which is a swipe
    // to the left.
    return units / (b.x - a.x) * 100;
}

}  // namespace

TEST(LobbyNavigation, SwipesMoveBetweenTheScreensOnlyTowardsTheOther) {
    struct Case {
        bool onMap;
        float units;
        bool moves;
    };
    // The lengths sit on both sides of the detector's limit, which lies between 0.14 and 0.16
    // units. The hangar answers only the positive direction and the map only the negative one.
    const Case cases[] = {{false, 0.16f, true},  {false, -0.16f, false}, {false, 0.14f, false},
                          {true, -0.16f, true},  {true, 0.16f, false},   {true, -0.14f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.onMap ? "map " : "hangar ") << c.units);
        auto w = lobbytest::worldOn("nav_swipe", "LOBBY", {{"LANGUAGE", 1}});
        gametest::frames(*w, 2);
        if (c.onMap) {
            // The trigger brings the rig to the map without a swipe, and the wait lets it settle
            // so that the height taken below is a resting one.
            rigOf(*w).setTrigger("LOBBY_2");
            lobbytest::runFor(*w, 1.5f);
        }
        const float heightBefore = rigOf(*w).transform().localPosition().y;
        lobbytest::Finger finger(*w);
        finger.swipe({200, 1000}, pixelsFor(*w, c.units));
        lobbytest::runFor(*w, 1.5f);
        const float height = rigOf(*w).transform().localPosition().y;
        // A difference of more than one unit counts as a change of screen, whichever way the rig
        // went; a rejected swipe must leave it near its old height.
        EXPECT_EQ(std::abs(height - heightBefore) > 1, c.moves) << heightBefore << " -> " << height;
    }
}

TEST(LobbyNavigation, TheNextAndBackButtonsMoveTheRigAndNextWritesTheRecord) {
    auto w = lobbytest::worldOn("nav_buttons", "LOBBY", {{"LANGUAGE", 1}});
    gametest::frames(*w, 2);
    lobbytest::Finger finger(*w);
    // The plane is picked first so that the record read back from storage after NEXT can show the
    // new choice.
    finger.tap("LV_BUTTEON02");
    finger.tap("NEXT");
    EXPECT_EQ(lobbytest::savedRecord(*w).PP_NUMBER, 2);  // the choice is stored with this write
    lobbytest::runFor(*w, 1.5f);
    // A height of 2 separates the two screens: the rig rests above it on the map and below it in
    // the hangar.
    EXPECT_GT(rigOf(*w).transform().localPosition().y, 2);
    finger.tap("BACK");
    lobbytest::runFor(*w, 1.5f);
    EXPECT_LT(rigOf(*w).transform().localPosition().y, 2);
}

TEST(LobbyNavigation, EscapeOnTheMapIsItsBackButton) {
    auto w = lobbytest::worldOn("nav_escape", "LOBBY", {{"LANGUAGE", 1}});
    gametest::frames(*w, 2);
    lobbytest::Finger finger(*w);
    finger.tap("NEXT");
    lobbytest::runFor(*w, 1.5f);
    ASSERT_GT(rigOf(*w).transform().localPosition().y, 2);
    finger.escape();
    lobbytest::runFor(*w, 1.5f);
    EXPECT_LT(rigOf(*w).transform().localPosition().y, 2);
}

TEST(LobbyNavigation, TheFirstLobbyOfTheProcessPlaysSlowerThanLaterOnes) {
    auto w = lobbytest::worldOn("nav_speed", "LOBBY");
    gametest::frames(*w, 2);
    EXPECT_FLOAT_EQ(rigOf(*w).getFloat("LOBBY_Speed"), 0.8f);
    // The flag lives on the manager's shared instance, so it is still false when the lobby loaded
    // next picks its speed. It has to be cleared before that load.
    EP_LV_MANAGER::instance->FIRST_PLAY = false;  // a stage has been flown
    ASSERT_TRUE(w->loadSceneNow("LOBBY"));
    gametest::frames(*w, 2);
    EXPECT_FLOAT_EQ(rigOf(*w).getFloat("LOBBY_Speed"), 2.0f);
}

TEST(LobbyNavigation, TheLaunchStoresTheStageFliesThePlaneAndLoadsTheStageAfterTwoAndAHalfSeconds) {
    auto w = lobbytest::worldOn("nav_launch", "LOBBY", {{"LANGUAGE", 1}, {"PP_NUMBER", 2}, {"ST_NUMBER_d", ""}});
    gametest::frames(*w, 2);
    lobbytest::Finger finger(*w);
    finger.tap("NEXT");
    lobbytest::runFor(*w, 1.5f);
    finger.tap("STAGE_START");
    const double launchedAt = w->time().time - 2 * gametest::kFrame;  // the release frame
    EXPECT_EQ(lobbytest::savedRecord(*w).ST_NUMBER_d, "A_STAGE_1");
    // The swipe detector is no longer active once the launch runs, unlike in the coming soon case,
    // where it has to stay.
    EXPECT_EQ(w->find("MOVE_SLIDE_MG"), nullptr);
    NEXT_SCENE& ns = launcherOf(*w);
    ASSERT_TRUE(ns.PP_OBJ);
    EXPECT_EQ(ns.PP_OBJ->name(), "P_2");
    finger.tap("STAGE_START");  // a second launch tap changes nothing
    // Each wait is worked out from the launch time and not from the last check, so the frames used
    // up by the second tap don't shift the checkpoints.
    lobbytest::runFor(*w, static_cast<float>(launchedAt + 1.6 - w->time().time));
    EXPECT_EQ(ns.PP_OBJ->parent()->name(), "CARRIER");
    EXPECT_NE(w->find("FLAME"), nullptr);
    // The two checks at about 2.45 and 2.55 seconds enclose the scene change at 2.5; a launch
    // restarted by the second tap would still be in the lobby at the later one.
    lobbytest::runFor(*w, static_cast<float>(launchedAt + 2.45 - w->time().time));
    EXPECT_EQ(w->activeSceneName(), "LOBBY");
    lobbytest::runFor(*w, 0.1f);
    EXPECT_EQ(w->activeSceneName(), "A_STAGE_1");
}

TEST(LobbyNavigation, StagesTenAndEighteenTakeOffWithoutFlameOrGlide) {
    for (const char* stage : {"A_STAGE_10", "A_STAGE_18"}) {
        SCOPED_TRACE(stage);
        auto w = lobbytest::worldOn("nav_no_flame", "LOBBY", {{"PP_NUMBER", 1}});
        gametest::frames(*w, 2);
        NEXT_SCENE& ns = launcherOf(*w);
        // The target is set on the launcher directly, so neither the map's open stages nor their
        // star demands matter here.
        ns.Stage_Scene = stage;
        const eng::Vec3 start = w->find("P_1")->transform().position();
        ns.tap("STAGE_START");
        lobbytest::runFor(*w, 1.45f);
        // Exact equality is intended: shortly before 1.5 seconds the plane must not have moved at
        // all.
        EXPECT_EQ(w->find("P_1")->transform().position(), start);
        lobbytest::runFor(*w, 0.5f);
        EXPECT_EQ(w->find("FLAME"), nullptr);
        EXPECT_EQ(w->find("P_1")->parent()->name(), "CARRIER");
        // This brings the total to 2.65 seconds, past the 2.5 at which the stage loads.
        lobbytest::runFor(*w, 0.7f);
        EXPECT_EQ(w->activeSceneName(), stage);
        EXPECT_EQ(lobbytest::savedRecord(*w).ST_NUMBER_d, stage);
    }
}

TEST(LobbyNavigation, AStageWithoutASceneShowsComingSoonAndTheLobbyStaysUsable) {
    auto w = lobbytest::worldOn("nav_soon", "LOBBY", {{"LANGUAGE", 3}, {"ST_NUMBER_d", "A_STAGE_1"}});
    gametest::frames(*w, 2);
    NEXT_SCENE& ns = launcherOf(*w);
    ns.Stage_Scene = "A_STAGE_50";  // within the tables, beyond the campaign's scenes
    ns.tap("STAGE_START");
    gametest::frames(*w, 2);
    eng::SceneObject* soon = w->find("COMING_SOON");
    ASSERT_NE(soon, nullptr);
    // Language 3 selects the Chinese notice.
    EXPECT_EQ(soon->findChild("TEXT")->getComponent<eng::TextLabel>()->text, "敬请期待！");
    EXPECT_EQ(w->find("BLACK_SCREEN"), nullptr);
    EXPECT_NE(w->find("MOVE_SLIDE_MG"), nullptr);
    // The stored stage must still be the old one: a stage that cannot be loaded is refused before
    // the record is written.
    EXPECT_EQ(lobbytest::savedRecord(*w).ST_NUMBER_d, "A_STAGE_1");
    lobbytest::runFor(*w, 2.2f);
    EXPECT_EQ(w->find("COMING_SOON"), nullptr);
    EXPECT_EQ(w->activeSceneName(), "LOBBY");
}
