// The hangar on the lobby scene: figures and prices as the repeated single-precision
// step gives them, the purchase, the planes that cannot be upgraded, the catalogue.
#include <gtest/gtest.h>

#include "data/scaling.h"

#include <climits>
#include <cmath>

#include "data/scaling.h"
#include "hangar/pp_lv_up.h"
#include "lobby/scene_lookup.h"
#include "tests/lobby/lobby_world.h"

namespace {

// Drives the hangar of the lobby scene through its buttons and checks the labels, the panels and
// the player's record. Each test starts a world from a few record values, runs a frame so that the
// scene fills its labels, then taps slots and price buttons by name. Choosing a slot decides which
// plane a later purchase applies to, so the order of taps matters. Results are read from the
// record in memory and, where a purchase must last, from the saved one. The last test is about the
// selection box, which follows a preference instead of the record.
PP_LV_UP& hangarOf(eng::World& w) {
    PP_LV_UP* h = gametest::componentOn<PP_LV_UP>(w, "PP_LV_UP_MG");
    EXPECT_NE(h, nullptr);
    return *h;
}

// An unset label gives a text that no expected figure equals, so the comparison fails readably
// instead of following a null reference.
std::string text(const eng::Ref<eng::TextLabel>& l) { return l ? l->text : "<none>"; }

}  // namespace

TEST(Hangar, FiguresAndPricesAtEachLevelAreTheRepeatedStepRounded) {
    struct Row {
        // The figures are kept as the text on screen, so rounding and the thousands comma are
        // tested too. The main price grows by a seventh per level: 200 + 200/7 = 228.57 shows as
        // 229, and 228.57 + 32.65 = 261.22 shows as 261.
        int level;
        const char *mainPrice, *wingPrice, *mainAttack, *mainEnergy, *wingAttack;
    };
    const Row rows[] = {
        {0, "200", "70", "40", "100", "20"},        {1, "229", "80", "43", "109", "22"},
        {2, "261", "91", "47", "118", "24"},        {3, "299", "104", "51", "128", "26"},
        {5, "390", "136", "61", "152", "30"},       {10, "760", "266", "92", "230", "46"},
        {20, "2,890", "1,011", "212", "530", "106"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level);
        // The main plane and the wing plane get the same level, so one row checks both sets of
        // labels.
        auto w = lobbytest::worldOn("hangar_table", "LOBBY",
                                    {{"PP_NUMBER", 3}, {"MINI_PP_NUMBER", 4}, {"FINAL_NUM", 20},
                                     {"PP03_LV", r.level}, {"MINI_PP04_LV", r.level}});
        gametest::frames(*w, 1);
        PP_LV_UP& h = hangarOf(*w);
        EXPECT_EQ(text(h.COIN_LV_UP_PRISE_TXT), r.mainPrice);
        EXPECT_EQ(text(h.MINI_COIN_LV_UP_PRISE_TXT), r.wingPrice);
        EXPECT_EQ(text(h.PP_AT_TXT), r.mainAttack);
        EXPECT_EQ(text(h.PP_AT_TXT_1), r.mainAttack);
        EXPECT_EQ(text(h.PP_HP_TXT), r.mainEnergy);
        EXPECT_EQ(text(h.PP_HP_TXT_1), r.mainEnergy);
        EXPECT_EQ(text(h.MINI_PP_AT_TXT), r.wingAttack);
        EXPECT_EQ(text(h.PP_LV_TXT), "LV" + std::to_string(r.level));
        EXPECT_EQ(text(h.MINI_PP_LV_NEXT_TXT), "LV" + std::to_string(r.level + 1));
        EXPECT_EQ(text(h.PP_AT_NEXT_TXT), eng::formatN0(hangar::mainAttack(r.level + 1)));
    }
    // The contract is the float sum step by step, not a power in double.
    float x = 200;
    // Every step rounds to a float before the next one uses it. The comparison below is exact, so
    // a formula that differs in the last bit fails even where the label would look the same.
    for (int i = 0; i < 20; ++i) x = x + x / 7.0f;
    EXPECT_EQ(hangar::mainPrice(20), x);
}

TEST(Hangar, APurseEqualToThePriceBuysAndTheNextFloatBelowDoesNot) {
    struct Case {
        float coin;
        bool buys;
    };
    // The unrounded price is about 228.57, so a purse of that much buys although the label says
    // 229. One float less must be refused, which shows that the comparison uses the exact price
    // and not the displayed one.
    const float price = hangar::mainPrice(1);  // shown as 229
    for (const Case c : {Case{price, true}, Case{std::nextafter(price, 0.0f), false}}) {
        SCOPED_TRACE(testing::Message() << "purse " << c.coin);
        auto w = lobbytest::worldOn("hangar_purse", "LOBBY", {{"PP_NUMBER", 1}, {"PP01_LV", 1}, {"coin", c.coin}});
        gametest::frames(*w, 1);
        PP_LV_UP& h = hangarOf(*w);
        h.tap("COIN_PRISE");
        // Taken from the saved record, so the purchase must have reached storage and not just the
        // labels.
        const data::PlayerData saved = lobbytest::savedRecord(*w);
        EXPECT_EQ(saved.PP01_LV, c.buys ? 2 : 1);
        EXPECT_FLOAT_EQ(saved.coin, c.buys ? 0.0f : c.coin);
        // The shortage panel and the purchase effect exclude each other: a tap on the price shows
        // one of the two.
        EXPECT_EQ(h.shortage_PANNEL->activeSelf(), !c.buys);
        EXPECT_EQ(h.PORTAL3->activeSelf(), c.buys);
        if (c.buys) {
            EXPECT_EQ(text(h.PP_LV_TXT), "LV2");
            // The labels must move on within the same tap, since no frame runs in between: level 2
            // now costs 261.
            EXPECT_EQ(text(h.COIN_LV_UP_PRISE_TXT), "261");
            EXPECT_EQ(text(h.COIN_TOTAL_TXT), "0");
        }
    }
}

// The hangar itself shows a new record's "no choice" (nothing), then makes it plane 1; the lobby's stand
// puts the planes that would fly on show at once, with their name plates.
TEST(Hangar, ANewRecordShowsThePlanesThatWouldFlyThenTheFirstLevelsCostTheBasePrices) {
    auto w = lobbytest::worldOn("hangar_new", "LOBBY", {{"coin", 1000}});
    gametest::frames(*w, 1);
    PP_LV_UP& h = hangarOf(*w);
    for (int n = 1; n <= 11; ++n) {
        // findAny also reaches hidden objects, which w->find does not report. That is needed here
        // because ten of the eleven models are expected to be inactive.
        EXPECT_EQ(lobby::findAny(*w, "P_" + std::to_string(n))->activeSelf(), n == 1) << n;
        EXPECT_EQ(lobby::findAny(*w, "MP_" + std::to_string(n))->activeSelf(), n == 1) << n;
    }
    EXPECT_TRUE(h.PP01_PRISE->activeSelf());
    EXPECT_TRUE(h.MINI_PP01_PRISE->activeSelf());
    // Nothing in the setup chose a plane, so the 1 was put into the record by the scene itself.
    EXPECT_EQ(data::record()->PP_NUMBER, 1);
    EXPECT_EQ(data::record()->MINI_PP_NUMBER, 1);

    // Each slot is tapped before its price button, so that the purchase goes to the chosen plane:
    // first the main one, then the wing one.
    h.tap("LV_BUTTEON01");
    EXPECT_TRUE(w->find("P_1"));
    h.tap("COIN_PRISE");
    h.tap("LV_MINI_BUTTEON01");
    h.tap("MINI_COIN_PRISE");
    EXPECT_EQ(text(h.PP_LV_TXT), "LV1");
    EXPECT_EQ(text(h.PP_LV_NEXT_TXT), "LV2");
    EXPECT_EQ(text(h.COIN_LV_UP_PRISE_TXT), "229");
    EXPECT_EQ(text(h.MINI_COIN_LV_UP_PRISE_TXT), "80");
    const data::PlayerData saved = lobbytest::savedRecord(*w);
    EXPECT_EQ(saved.PP01_LV, 1);
    EXPECT_EQ(saved.MINI_PP01_LV, 1);
    // Both purchases come from one purse at the base prices: 1000 - 200 - 70 = 730.
    EXPECT_FLOAT_EQ(saved.coin, 1000 - 200 - 70);
}

TEST(Hangar, PlanesWithoutAHangarLevelAreNeverUpgraded) {
    for (int plane : {6, 99}) {
        SCOPED_TRACE(testing::Message() << "plane " << plane);
        // Plane 2 is chosen first so that there are earlier figures on screen, and the purse is
        // large enough that a lack of coins cannot be what stops the purchase.
        auto w = lobbytest::worldOn("hangar_nolevel", "LOBBY", {{"PP_NUMBER", 2}, {"coin", 5000}});
        gametest::frames(*w, 1);
        PP_LV_UP& h = hangarOf(*w);
        const std::string before = text(h.PP_LV_TXT);
        h.tap(plane == 6 ? "LV_BUTTEON06" : "LV_BUTTEON99");
        // The choice does take effect: the earlier plane's model is hidden and no other takes its
        // place.
        for (int n = 1; n <= 11; ++n) EXPECT_EQ(w->find("P_" + std::to_string(n)), nullptr) << n;
        EXPECT_EQ(text(h.PP_LV_TXT), before);  // the previous plane's figures stay on screen
        h.tap("COIN_PRISE");
        EXPECT_FLOAT_EQ(data::record()->coin, 5000);
        EXPECT_EQ(data::record()->PP06_LV, 0);
        // The tap is ignored, not refused for lack of coins, so the shortage panel stays closed.
        EXPECT_FALSE(h.shortage_PANNEL->activeSelf());
        EXPECT_FALSE(w->storage().exists("save.tmp"));
        // The setup gives plane 2 no level, so 2 is what the record holds without a purchase. A
        // purchase charged to the plane chosen before would make it 3.
        EXPECT_EQ(lobbytest::savedRecord(*w).PP02_LV, 2);
    }
}

TEST(Hangar, SlotsOpenAtTheirStage) {
    struct Case {
        const char* slot;
        int finalNum;
        bool shown;
    };
    // Most slots come as a pair on both sides of their threshold: LV_BUTTEON03 is absent at 5 and
    // there at 6. LV_BUTTEON02 needs no progress, so it is tested at 0 alone.
    const Case cases[] = {
        {"LV_BUTTEON03", 5, false},       {"LV_BUTTEON03", 6, true},        {"LV_BUTTEON11", 31, false},
        {"LV_BUTTEON11", 32, true},       {"LV_BUTTEON10", 35, false},      {"LV_BUTTEON10", 36, true},
        {"LV_MINI_BUTTEON11", 37, false}, {"LV_MINI_BUTTEON11", 38, true},  {"LV_MINI_BUTTEON03", 10, false},
        {"LV_MINI_BUTTEON03", 11, true},  {"LV_BUTTEON02", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " at FINAL_NUM " << c.finalNum);
        auto w = lobbytest::worldOn("hangar_catalogue", "LOBBY", {{"FINAL_NUM", c.finalNum}});
        gametest::frames(*w, 1);
        EXPECT_EQ(w->find(c.slot) != nullptr, c.shown);
    }
}

TEST(Hangar, AHugeStoredLevelIsReadAsTheTopLevelAndBuysNoFurther) {
    // INT_MAX would overflow on the next + 1, and the purse is close to the largest float, so both
    // values strain the arithmetic at once.
    auto w = lobbytest::worldOn("hangar_huge", "LOBBY", {{"PP_NUMBER", 1}, {"PP01_LV", INT_MAX}, {"coin", 3.0e38}});
    gametest::frames(*w, 1);
    PP_LV_UP& h = hangarOf(*w);
    // The level is already capped when the record is loaded. The label still names the level after
    // the top one, but it can't be bought.
    ASSERT_EQ(data::record()->PP01_LV, data::kMaxLevel);
    EXPECT_EQ(text(h.PP_LV_NEXT_TXT), "LV" + std::to_string(data::kMaxLevel + 1));
    h.tap("COIN_PRISE");
    EXPECT_EQ(data::record()->PP01_LV, data::kMaxLevel);
    EXPECT_FLOAT_EQ(data::record()->coin, 3.0e38f);
    // At the top level the refusal is shown with the shortage panel, even with this purse.
    EXPECT_TRUE(h.shortage_PANNEL->activeSelf());
}

TEST(Hangar, SelectionBoxesFollowTheirPreferenceKeys) {
    auto w = lobbytest::worldOn("hangar_boxes", "LOBBY");
    // Set before the box exists, so its first position must already come from the stored
    // preference.
    w->preferences().setInt("PP_NUMBER", 2);
    eng::SceneObject& box = w->createObject("BOX");
    PP_SELECT_UI& ui = box.addComponent<PP_SELECT_UI>();
    // Two slots are enough here, and the box's other slot references stay unset.
    ui.PP01 = lobby::findAny(*w, "LV_BUTTEON01");
    ui.PP02 = lobby::findAny(*w, "LV_BUTTEON02");
    gametest::frames(*w, 2);
    EXPECT_EQ(ui.PP_NUMBER, 2);
    EXPECT_EQ(box.transform().position(), ui.PP02->transform().position());
    w->preferences().setInt("PP_NUMBER", 1);
    // The box is not told of the change; it gets 0.2 seconds of running time to notice the new
    // value and move.
    lobbytest::runFor(*w, 0.2f);
    EXPECT_EQ(box.transform().position(), ui.PP01->transform().position());
    w->preferences().setInt("PP_NUMBER", 42);  // no such slot: the box stays
    lobbytest::runFor(*w, 0.2f);
    EXPECT_EQ(box.transform().position(), ui.PP01->transform().position());
}
