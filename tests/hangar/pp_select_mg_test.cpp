/*
 * Flies planes in the SPINE_HANGAR scene and checks which copies appear and which choice is
 * recorded. Each test builds a Hangar, which stores a save and loads the scene, then steps frames
 * of 1/60 second and reads the model names under PLAYER_PLANE. Swaps are asked for by the record,
 * a raised flag, a named sequence or scripted input, and the new copy follows a tenth of a second
 * later, so the frame counts matter. The recorder's numbers are checked apart from the models,
 * because special planes fly without being recorded.
 */
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/pp_nomar.h"
#include "hangar/pp_select_mg.h"
#include "tests/game_world.h"

namespace {

struct Hangar {
    std::unique_ptr<eng::World> w;
    std::shared_ptr<eng::ScriptedInput> input = std::make_shared<eng::ScriptedInput>();
    PP_SELECT_MG* mg = nullptr;
    PP_NOMAR* pn = nullptr;

    // The save must be written before the scene loads, because the choice of plane comes from it.
    // mg and pn point into the loaded scene and are valid only while w keeps it.
    Hangar(const std::string& name, const std::string& record) : w(gametest::makeWorld(name)) {
        w->setInputSource(input);
        EXPECT_TRUE(w->storage().writeText("save", record));
        EXPECT_TRUE(w->loadSceneNow("SPINE_HANGAR"));
        mg = gametest::componentOn<PP_SELECT_MG>(*w, "PP_SELECT_MG");
        pn = gametest::componentOn<PP_NOMAR>(*w, "PP_NOMAL");
    }
    // The copies of one kind under "PLAYER_PLANE", by the model each carries.
    std::vector<std::string> copies(std::string_view name) const {
        std::vector<std::string> out;
        // Destroyed copies may still be among the children, so they are skipped. A copy's first
        // child is its model, and "?" marks a copy without one.
        for (auto& child : w->find("PLAYER_PLANE")->children())
            if (child->name() == name && !child->destroyed())
                out.push_back(child->childCount() ? child->child(0)->name() : "?");
        return out;
    }
    std::vector<std::string> mains() const { return copies("PLAYER_PLANE_0(Clone)"); }
    std::vector<std::string> wings() const { return copies("MINI_PLAYER_PLANE_0(Clone)"); }
};

using Names = std::vector<std::string>;
constexpr const char* kPlane7Wing3 = R"({"PP_NUMBER":7,"MINI_PP_NUMBER":3})";

}  // namespace

TEST(PlaneSpawner, RecordChoosingPlane7AndWing3SpawnsThoseCopiesATenthOfASecondAfterStart) {
    Hangar h("spawn_record", kPlane7Wing3);
    gametest::frames(*h.w, 5);  // 0.083 s
    EXPECT_EQ(h.mains(), Names{});
    EXPECT_EQ(h.wings(), Names{});
    // Seven frames make 0.117 seconds, just past the tenth of a second.
    gametest::frames(*h.w, 2);
    EXPECT_EQ(h.mains(), Names{"MODEL_PP07"});
    EXPECT_EQ(h.wings(), Names{"MODEL_MINI_PP03"});
    eng::SceneObject* copy = h.w->find("PLAYER_PLANE_0(Clone)");
    EXPECT_EQ(copy->transform().position(), eng::Vec3(0, 0, 5));
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(h.pn->PP_NUMBER, 7);
    EXPECT_EQ(h.pn->MINI_PP_NUMBER, 3);
}

TEST(PlaneSpawner, SpecialPlaneScenesFlyTheirPlaneWithoutAWingPlane) {
    struct Case {
        bool king, ending;
        const char* model;
    };
    // KING_PLAY_ENDING wins when both flags are set: the second case flies MODEL_PP999, not
    // MODEL_PP99.
    for (const Case c : {Case{true, false, "MODEL_PP99"}, Case{true, true, "MODEL_PP999"}, Case{false, true, "MODEL_PP999"}}) {
        Hangar h("spawn_special", kPlane7Wing3);
        // The flags are set after the load but before the first frame, so the first spawn already
        // sees them.
        h.mg->KING_PLAY = c.king;
        h.mg->KING_PLAY_ENDING = c.ending;
        // 90 frames are 1.5 seconds, long enough for a late wing plane to show up.
        gametest::frames(*h.w, 90);
        EXPECT_EQ(h.mains(), Names{c.model}) << c.model;
        EXPECT_EQ(h.wings(), Names{}) << c.model;
        EXPECT_EQ(h.pn->PP_NUMBER, 7);  // the recorder keeps the record's choice
        EXPECT_EQ(h.pn->MINI_PP_NUMBER, 3);
    }
}

// 0 is a record that never saw the hangar: it flies plane 1 like the recorder says, quietly.
TEST(PlaneSpawner, RecordWithoutAChoiceFliesPlaneOne) {
    // Capturing starts before the world is built, so messages from the scene load are included.
    eng::LogCapture log;
    Hangar h("spawn_none", R"({"PP_NUMBER":0,"MINI_PP_NUMBER":0})");
    gametest::frames(*h.w, 30);
    EXPECT_EQ(h.mains(), Names{"MODEL_PP01"});
    EXPECT_EQ(h.wings(), Names{"MODEL_MINI_PP01"});
    EXPECT_EQ(h.pn->PP_NUMBER, 1);
    EXPECT_FALSE(log.contains("flying plane 1")) << log.text();
}

// A choice the stage has no template for, or one no plane has, still flies plane 1.
TEST(PlaneSpawner, AChoiceWithoutATemplateFliesPlaneOneAndSaysSo) {
    // The records cover numbers without a template here (3 and 5), a negative and a huge number,
    // and numbers past the last plane.
    for (const char* record : {R"({"PP_NUMBER":3,"MINI_PP_NUMBER":5})", R"({"PP_NUMBER":-5,"MINI_PP_NUMBER":2147483647})",
                               R"({"PP_NUMBER":12,"MINI_PP_NUMBER":99})"}) {
        SCOPED_TRACE(record);
        eng::LogCapture log;
        Hangar h("spawn_fallback", record);
        gametest::frames(*h.w, 90);
        EXPECT_EQ(h.mains(), Names{"MODEL_PP01"});
        EXPECT_TRUE(log.contains("flying plane 1") || log.contains("out of range")) << log.text();
        // "99}" matches the third record alone, which leaves its wing plane out of this check.
        if (std::string_view(record).find("99}") == std::string_view::npos) {
            EXPECT_EQ(h.wings(), Names{"MODEL_MINI_PP01"});
        }
    }
}

TEST(PlaneSpawner, RaisedFlagSwapsThePlaneAndIsLoweredInTheSameFrame) {
    Hangar h("spawn_flag", R"({"PP_NUMBER":1,"MINI_PP_NUMBER":1})");
    // Ten frames let the first plane spawn, so there is an old copy for the swap to remove.
    gametest::frames(*h.w, 10);
    ASSERT_EQ(h.mains(), Names{"MODEL_PP01"});
    h.mg->PP07_ON = true;
    h.w->frame(gametest::kFrame);
    EXPECT_FALSE(h.mg->PP07_ON);
    EXPECT_EQ(h.mains(), Names{});  // the old copy went at the end of that frame
    // The new copy needs its own tenth of a second, so for a few frames no main plane flies. The
    // wing plane is not touched.
    gametest::frames(*h.w, 7);
    EXPECT_EQ(h.mains(), Names{"MODEL_PP07"});
    EXPECT_EQ(h.wings(), Names{"MODEL_MINI_PP01"});
    EXPECT_EQ(h.pn->PP_NUMBER, 7);
}

TEST(PlaneSpawner, SwapsRequestedWithinATenthOfASecondEndWithOneCopyOfTheLatest) {
    struct Case {
        const char* first;
        const char* second;
        int gapFrames;
        const char* model;
        int recorded;
    };
    // Gaps of 0 to 5 frames, at most 0.083 seconds, put the second request before the first copy
    // is due. In the last case plane 99 flies but 7 stays recorded, because a special plane does
    // not replace the recorded choice.
    const Case cases[] = {
        {"PP_CHANGE_7", "PP_CHANGE_11", 0, "MODEL_PP11", 11},
        {"PP_CHANGE_7", "PP_CHANGE_11", 3, "MODEL_PP11", 11},
        {"PP_CHANGE_11", "PP_CHANGE_7", 5, "MODEL_PP07", 7},
        {"PP_CHANGE_7", "PP_CHANGE_7", 2, "MODEL_PP07", 7},
        {"PP_CHANGE_7", "PP_CHANGE_99", 1, "MODEL_PP99", 7},
    };
    for (const Case& c : cases) {
        Hangar h("spawn_overlap", R"({"PP_NUMBER":1,"MINI_PP_NUMBER":1})");
        gametest::frames(*h.w, 10);
        h.mg->startSequence(c.first);
        gametest::frames(*h.w, c.gapFrames);
        h.mg->startSequence(c.second);
        // 20 frames are 0.33 seconds, enough for both copies to appear if the first request were
        // not dropped.
        gametest::frames(*h.w, 20);
        EXPECT_EQ(h.mains(), Names{c.model}) << c.first << " then " << c.second;
        EXPECT_EQ(h.wings(), Names{"MODEL_MINI_PP01"});
        EXPECT_EQ(h.pn->PP_NUMBER, c.recorded);
    }
}

TEST(PlaneSpawner, TappingAPlaneButtonSwapsToThatPlane) {
    Hangar h("spawn_tap", R"({"PP_NUMBER":1,"MINI_PP_NUMBER":1})");
    // The press comes at frame 12, after the first plane has spawned, and the release two frames
    // later completes the tap.
    h.input->add(12, {eng::InputEvent::Kind::PointerDown, {292, 600}, eng::Key::Space});
    h.input->add(14, {eng::InputEvent::Kind::PointerUp, {292, 600}, eng::Key::Space});
    gametest::frames(*h.w, 30);
    EXPECT_EQ(h.mains(), Names{"MODEL_PP11"});
    EXPECT_EQ(h.pn->PP_NUMBER, 11);
}

TEST(PlaneSpawner, ButtonNamesMapToTheirSwaps) {
    // The swap name drops the leading zero, so BUTTEON01 becomes PP_CHANGE_1, and it keeps the
    // MINI_ prefix.
    const std::pair<const char*, const char*> cases[] = {
        {"BUTTEON01", "PP_CHANGE_1"},       {"BUTTEON11", "PP_CHANGE_11"},      {"BUTTEON99", "PP_CHANGE_99"},
        {"MINI_BUTTEON03", "MINI_PP_CHANGE_3"}, {"MINI_BUTTEON11", "MINI_PP_CHANGE_11"},
        {"BUTTEON12", ""}, {"BUTTEON00", ""}, {"BUTTEON999", ""}, {"MINI_BUTTEON99", ""}, {"BUTTEON1", ""}, {"PLAY", ""},
    };
    for (auto [name, swap] : cases) EXPECT_EQ(hangar::swapForButton(name), swap) << name;
}

TEST(PlaneSpawner, SpaceKeyRunsTheGameAtNineTimesSpeed) {
    Hangar h("spawn_space", kPlane7Wing3);
    // The key goes down on the third frame and is not released, so the speed must change within
    // that same frame.
    h.input->add(3, {eng::InputEvent::Kind::KeyDown, {0, 0}, eng::Key::Space});
    gametest::frames(*h.w, 3);
    EXPECT_EQ(h.w->time().timeScale, 9);
}

TEST(PlaneSpawner, EverySwapWritesTheRecordEvenWhenNothingChanged) {
    Hangar h("spawn_writes", kPlane7Wing3);
    gametest::frames(*h.w, 10);
    for (const char* swap : {"PP_CHANGE_7", "MINI_PP_CHANGE_3", "PP_CHANGE_999"}) {
        // The save is removed before each swap, so finding it again proves a new write. No frame
        // runs in between: startSequence itself must write, before its first wait.
        ASSERT_TRUE(h.w->storage().remove("save"));
        h.mg->startSequence(swap);
        EXPECT_TRUE(h.w->storage().exists("save")) << swap;
    }
    // This save was written by the swap to plane 999, yet it must still hold plane 7.
    auto saved = data::recordFromJson(*h.w->storage().readText("save"), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PP_NUMBER, 7);
}
