// The clear panel of stage 1 as the player sees it: the filled stars are the
// stars the record holds, over four empty ones; the payout counts up to
// exactly the paid figure; the title's box sits on the title; the briefing
// it shows is headed with the stage it is for.
#include <gtest/gtest.h>

#include "data/ep_lv_manager.h"
#include "stage/count_up.h"
#include "stage/next_stage_line.h"
#include "stage/pp_energy.h"
#include "tests/stage/clear_stage.h"

namespace {

using cleartest::objectNamed;
using cleartest::Stage;

using gametest::shapesShown;

TEST(ClearPanel, FilledStarsAreTheStarsEarnedOverFourEmptyOnes) {
    for (const bool hurt : {false, true}) {
        SCOPED_TRACE(hurt ? "hurt: no full-energy star" : "unhurt");
        Stage s(hurt ? "clear_panel_hurt" : "clear_panel_whole", "A_STAGE_1");
        gametest::frames(*s.w, 30);  // the plane is launched
        ASSERT_NE(gametest::componentOn<PP_ENERGY>(*s.w, "PLAYER_PLANE_0(Clone)"), nullptr);
        if (hurt) s.plane().PP_ENEGY = s.plane().PP_FULL_ENEGY / 2;
        s.activateClear();
        gametest::frames(*s.w, 2);
        const data::PlayerData& r = s.record();
        const int earned = r.ST_CLEAR_1_NUMBER[1] + r.ST_CLEAR_2_NUMBER[1] + r.ST_CLEAR_3_NUMBER[1] + r.ST_CLEAR_4_NUMBER[1];
        eng::SceneObject& panel = *objectNamed(*s.w, "MISSION_CLEAR");
        EXPECT_EQ(shapesShown(panel, eng::UiShapeKind::Star), earned);
        EXPECT_EQ(shapesShown(panel, eng::UiShapeKind::StarEmpty), 4);
        EXPECT_EQ(r.ST_CLEAR_3_NUMBER[1], hurt ? 0 : 1);
    }
}

TEST(ClearPanel, PayoutCountsUpToExactlyThePaidFigureWithoutGrowingItsText) {
    Stage s("clear_panel_count", "A_STAGE_1");
    s.levels().COIN_SCORE = 12345;
    s.activateClear();
    eng::TextLabel& coins = *objectNamed(*s.w, "MISSION_CLEAR")->findChild("COIN_PLUS")->getComponent<eng::TextLabel>();
    const std::string paid = coins.text;
    ASSERT_NE(paid, "0");
    gametest::frames(*s.w, 1);
    EXPECT_NE(coins.text, paid) << "the first frame shows a smaller figure";
    const char* storage = coins.text.data();
    gametest::frames(*s.w, 90);
    EXPECT_EQ(coins.text, paid);
    EXPECT_EQ(coins.text.data(), storage) << "counting wrote into the text's own room";
}

TEST(ClearPanel, TitleBoxSharesTheTitlesCentre) {
    Stage s("clear_panel_title", "A_STAGE_1");
    eng::SceneObject& box = *objectNamed(*s.w, "M_CL_MENT");
    eng::SceneObject& title = *objectNamed(*s.w, "MISSION_CLEAR_IMG");
    ASSERT_NE(box.getComponent<eng::UiShape>(), nullptr);
    EXPECT_NEAR(box.transform().localPosition().x, title.transform().localPosition().x, 1e-4f);
    EXPECT_NEAR(box.transform().localPosition().y, title.transform().localPosition().y, 1e-4f);
}

// The panel shows the cleared stage's number and designated plane, and the next
// stage's briefing: the heading over the briefing must name that next stage, in
// every language, or the briefing reads as the cleared stage's own.
TEST(ClearPanel, BriefingIsHeadedWithTheNextStageItBelongsTo) {
    for (int language = 0; language < 4; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        Stage s("clear_panel_next_" + std::to_string(language), "A_STAGE_1");
        s.record().LANGUAGE = language;
        s.activateClear();
        eng::SceneObject& panel = *objectNamed(*s.w, "MISSION_CLEAR");
        const auto text = [&](const char* name) {
            const eng::SceneObject* o = panel.findChild(name);
            return o ? o->getComponent<eng::TextLabel>()->text : std::string("(no " + std::string(name) + ")");
        };
        const EP_LV_MANAGER& t = s.levels();
        const std::vector<std::string>* briefings[] = {&t.K_text, &t.E_text, &t.J_text, &t.C_text};
        const std::vector<std::string>& b = *briefings[language];
        ASSERT_GT(b.size(), 2u);
        EXPECT_EQ(text("STAGE"), "1");
        EXPECT_EQ(text("PP_NUMBER"), "M" + std::to_string(t.CLEAR_PP_NUMBER[1]));
        EXPECT_EQ(text("K_TALK"), b[2]);
        EXPECT_NE(text("K_TALK"), b[1]);
        const eng::SceneObject* heading = panel.findChild("NEXT_STAGE_LINE");
        ASSERT_NE(heading, nullptr);
        const NEXT_STAGE_LINE& line = *heading->getComponent<NEXT_STAGE_LINE>();
        EXPECT_EQ(text("NEXT_STAGE_LINE"), NEXT_STAGE_LINE::compose(line.form(language), 2));
        EXPECT_NE(text("NEXT_STAGE_LINE").find('2'), std::string::npos);
        EXPECT_EQ(text("NEXT_STAGE_LINE").find('1'), std::string::npos) << "names the cleared stage";
    }
}

// Whatever figure is written, the count ends on it exactly and reads like the
// panels' own formatting; text that is no figure is left alone.
TEST(CountUp, EndsOnTheWrittenFigureAndLeavesOtherTextAlone) {
    auto w = gametest::makeWorld("count_up");
    eng::SceneObject& o = w->createObject("FIGURE");
    auto& label = o.addComponent<eng::TextLabel>();
    auto& count = o.addComponent<COUNT_UP>();
    count.duration = 0.5f;
    for (const char* text : {"0", "7", "999", "1,000", "1,234,567", "-5", "99,999,999,999,999", "LV3", "1,2x"}) {
        SCOPED_TRACE(text);
        label.text = text;
        gametest::frames(*w, 60);
        EXPECT_EQ(label.text, text);
    }
    label.text = eng::formatN0(4000);
    gametest::frames(*w, 3);
    const std::string midway = label.text;
    EXPECT_TRUE(count.counting());
    EXPECT_NE(midway, "4,000");
    gametest::frames(*w, 60);
    EXPECT_EQ(label.text, "4,000");
    for (long long v : {0LL, 12LL, 1000LL, -1234567LL, 123456789012345LL}) {
        char buf[32];
        COUNT_UP::format(v, buf);
        EXPECT_EQ(std::string(buf), eng::formatN0(static_cast<double>(v)));
    }
}

}  // namespace
