// A player who clears the last stage and goes on flies home through the
// ending scenes and lands in the lobby, with the progress the clear saved.
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "lobby/scenery.h"
#include "stage/endings.h"
#include "stage/main_ctrl.h"
#include "stage/pc_ctrl_coordinate.h"
#include "tests/lobby/lobby_world.h"
#include "tests/stage/clear_stage.h"

using cleartest::objectNamed;

namespace {

const std::string& shownText(eng::World& w, const char* object) {
    static const std::string none = "(missing)";
    eng::SceneObject* o = objectNamed(w, object);
    const eng::TextLabel* label = o ? o->getComponent<eng::TextLabel>() : nullptr;
    return label ? label->text : none;
}

const std::string& japaneseOf(eng::World& w, const char* object) {
    static const std::string none = "(no words)";
    eng::SceneObject* o = objectNamed(w, object);
    const TALK_L* words = o ? o->getComponent<TALK_L>() : nullptr;
    return words ? words->J_text : none;
}

}  // namespace

TEST(Ending, AfterTheLastStageTheNextButtonFliesHomeThroughTheCardToTheLobby) {
    // Booted as the game boots, so the stage tables are the campaign's; stage 41 was the furthest cleared.
    const eng::Json record = {{"FINAL_NUM", 41}, {"STAR_TOTAL", 60}, {"LANGUAGE", 2}, {"ST_NUMBER_d", "A_STAGE_42"}};
    auto w = lobbytest::worldOn("ending_flow", "LOGO", record);
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_42"));
    gametest::frames(*w, 1);
    objectNamed(*w, "MISSION_CLEAR")->setActive(true);
    gametest::frames(*w, 2);
    ASSERT_EQ(data::record()->FINAL_NUM, 42);
    eng::SceneObject* next = objectNamed(*w, "NEXT_BUTTON");
    ASSERT_TRUE(next && next->activeInHierarchy()) << "the tables must let a player who cleared everything go on";
    w->tap(*next);

    // Watched frame by frame: each scene's objects are gone once the next one is in.
    std::vector<std::string> scenes{w->activeSceneName()};
    float closest = 1e9f, tree = 0, crawl = -1;
    std::string epilogue, epilogueJa, thanks, thanksJa, theEnd, theEndJa;
    for (int frame = 0; frame < 60 * 90 && w->activeSceneName() != "LOBBY"; ++frame) {
        w->frame(gametest::kFrame);
        const std::string& scene = w->activeSceneName();
        if (scene != scenes.back()) scenes.push_back(scene);
        if (scene == "A_STAGE_43") {
            eng::SceneObject* plane = w->find("PLAYER_PLANE");
            eng::SceneObject* beside = objectNamed(*w, "TREE_TR_1");
            ASSERT_TRUE(plane && beside);
            closest = std::min(closest, glm::length(plane->transform().position() - beside->transform().position()));
            tree = std::max(tree, objectNamed(*w, "TREE")->transform().localScale().x);
            crawl = gametest::componentOn<MAIN_CTRL>(*w, "MAIN_CTRL")->Speed;
            if (w->find("EPILOGUE")) epilogue = shownText(*w, "TEXT"), epilogueJa = japaneseOf(*w, "TEXT");
        } else if (scene == "ENDING") {
            thanks = shownText(*w, "THANKS"), thanksJa = japaneseOf(*w, "THANKS");
            theEnd = shownText(*w, "THE_END"), theEndJa = japaneseOf(*w, "THE_END");
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"A_STAGE_42", "A_STAGE_43", "ENDING", "LOBBY"}));
    EXPECT_LT(closest, 0.3f) << "the plane is brought beside the tree";
    EXPECT_GT(tree, 2.5f) << "the tree has grown";
    EXPECT_FLOAT_EQ(crawl, 1.5f) << "the rig ends at a crawl";
    // Each line in the player's language.
    EXPECT_EQ(epilogue, epilogueJa);
    EXPECT_EQ(thanks, thanksJa);
    EXPECT_EQ(theEnd, theEndJa);
    EXPECT_FALSE(epilogue.empty() || thanks.empty() || theEnd.empty());

    // The lobby opens on what the clear saved: the ending takes nothing away and adds nothing.
    gametest::frames(*w, 2);
    const data::PlayerData saved = lobbytest::savedRecord(*w);
    EXPECT_EQ(saved.FINAL_NUM, 42);
    EXPECT_EQ(saved.STAR_TOTAL, data::record()->STAR_TOTAL);
    EXPECT_GE(saved.STAR_TOTAL, 61);
    EXPECT_EQ(saved.LANGUAGE, 2);
    EXPECT_EQ(w->find("STAGE_RING")->parent()->name(), "A_STAGE_42") << "the map opens on the last stage";
}
