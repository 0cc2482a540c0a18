// The end panels explain their coin figure in a line (collected, rate, paid),
// and on hard the failure panel's stage number keeps a shadow darker than itself.
#include <gtest/gtest.h>

#include "stage/payout_line.h"
#include "tests/stage/clear_stage.h"

namespace {

using cleartest::objectNamed;
using cleartest::Stage;

TEST(PayoutLine, FiguresAreWrittenIntoTheFormAsThePanelsWriteThem) {
    struct Case {
        const char* form;
        float collected, rate, paid;
        const char* shown;
    };
    const Case cases[] = {
        {"{s} × {m} = {p}", 60, 0.9576f, 57.456f, "60 × 0.958 = 57"},  // the rate as shown still rounds to the paid figure
        {"Collected {s} × {m} = {p} paid", 12345, 2, 24690, "Collected 12,345 × 2 = 24,690 paid"},
        {"{s} × {m}", 0, 1.5f, 0, "0 × 1.5"},
        {"{x} {s", 7, 1, 7, "{x} {s"},  // what is no placeholder is left as written
    };
    for (const Case& c : cases) EXPECT_EQ(PAYOUT_LINE::compose(c.form, c.collected, c.rate, c.paid), c.shown) << c.form;
}

TEST(PayoutLine, BothEndPanelsOfAShippedStageExplainTheirFigure) {
    // Stage 1 (payout level 1) with a coin score of 1000 pays (1000 + 100 x 0.62) x 0.45 x 2 = 955.8.
    struct Case {
        const char* panel;
        const char* line;
        const char* figure;
    };
    const Case cases[] = {
        {"DEAD_PANNEL", "Collected 1,000 × 0.956 = 956 paid", "956"},
        {"MISSION_CLEAR", "Collected 1,000 × 0.956 = 956 paid", "956"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Stage s(std::string("payout_line_") + c.panel, "A_STAGE_1");
        s.record().LANGUAGE = 1;
        data::saveRecord();  // the failure panel pays from the record as last saved
        s.levels().COIN_SCORE = 1000;
        if (std::string(c.panel) == "MISSION_CLEAR") s.activateClear();
        else s.activateFailure();
        eng::SceneObject& panel = *objectNamed(*s.w, c.panel);
        const eng::SceneObject* line = panel.findChild("PAYOUT_LINE");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getComponent<eng::TextLabel>()->text, c.line);
        EXPECT_EQ(panel.findChild("COIN_PLUS")->getComponent<eng::TextLabel>()->text, c.figure);
    }
}

TEST(HardTint, TheFailurePanelsStageNumberKeepsItsShadowDarkerThanItself) {
    Stage s("hard_tint_shadow", "A_STAGE_1", true);
    s.activateFailure();
    const eng::SceneObject& panel = *objectNamed(*s.w, "DEAD_PANNEL");
    ASSERT_NE(panel.findChild("STAGE_SHADOW"), nullptr);
    const eng::TextLabel& number = *panel.findChild("STAGE")->getComponent<eng::TextLabel>();
    const eng::TextLabel& shadow = *panel.findChild("STAGE_SHADOW")->getComponent<eng::TextLabel>();
    ASSERT_EQ(shadow.color, number.color) << "both carry the hard tint";
    const auto drawn = [](const eng::TextLabel& l) { return (l.color.r + l.color.g + l.color.b) * l.shade; };
    EXPECT_LT(drawn(shadow), 0.5f * drawn(number));
}

}  // namespace
