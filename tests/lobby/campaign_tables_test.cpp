// The campaign's per-stage tables (the template "STAGE_TABLES" every scene's
// stage state manager comes from): nobody who plays on is stopped by stars,
// collecting opens hard mode, every fourth star names a plane the hangar
// offers by then, and every stage has its own briefing in each language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "data/ep_lv_manager.h"
#include "tests/lobby/lobby_world.h"

namespace {

constexpr int kStages = 42;
constexpr int kEnding = kStages + 1;  // what the last stage's next button leads to

const EP_LV_MANAGER& tables(eng::World& w) {
    eng::SceneObject* t = w.findTemplate("STAGE_TABLES");
    if (!t || !t->getComponent<EP_LV_MANAGER>()) throw std::runtime_error("no template STAGE_TABLES");
    return *t->getComponent<EP_LV_MANAGER>();
}

bool hangarPlane(int n) { return n >= 1 && n <= 11; }

}  // namespace

TEST(CampaignTables, ClearingEachStageOnceOpensTheNextAndCollectingOpensHardMode) {
    auto w = gametest::makeWorld("campaign_stars");
    const EP_LV_MANAGER& t = tables(*w);
    ASSERT_GT(static_cast<int>(t.THIS_TOTAL_STAR.size()), kEnding);
    ASSERT_GT(static_cast<int>(t.H_THIS_TOTAL_STAR.size()), kEnding);

    // The first clear of a stage always earns its first star; nothing else is sure.
    int sure = 0, best = 0;
    for (int n = 1; n <= kEnding; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        EXPECT_LE(t.THIS_TOTAL_STAR[n], sure) << "more stars than clearing every stage before it gives";
        if (n > kStages) break;
        ++sure;
        const bool planeStar = hangarPlane(t.CLEAR_PP_NUMBER[n]) || hangarPlane(t.MINI_CLEAR_PP_NUMBER[n]);
        best += planeStar ? 4 : 3;
    }

    // Hard mode opens after stage 41 for every stage at once: the first asks for collected stars, and each
    // later one for no more than the first clears of the hard stages before it add.
    EXPECT_GT(t.H_THIS_TOTAL_STAR[1], kStages) << "hard mode should ask for more than clearing";
    EXPECT_LE(t.H_THIS_TOTAL_STAR[1], best) << "more stars than the normal stages can give";
    for (int n = 2; n <= kEnding; ++n) {
        SCOPED_TRACE("hard stage " + std::to_string(n));
        EXPECT_LE(t.H_THIS_TOTAL_STAR[n], t.H_THIS_TOTAL_STAR[1] + (n - 1));
        EXPECT_GE(t.H_THIS_TOTAL_STAR[n], t.H_THIS_TOTAL_STAR[n - 1]);
    }
}

TEST(CampaignTables, EveryStagesPlaneStarNamesAPlaneTheHangarOffersWhenTheStageOpens) {
    std::vector<int> mains, wings;
    {
        auto w = gametest::makeWorld("campaign_planes");
        mains = tables(*w).CLEAR_PP_NUMBER;
        wings = tables(*w).MINI_CLEAR_PP_NUMBER;
    }
    ASSERT_GT(static_cast<int>(std::min(mains.size(), wings.size())), kStages);
    for (int n = 1; n <= kStages; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        const int main = mains[n], wing = wings[n];
        ASSERT_TRUE(main == 0 || wing == 0) << "one designated plane a stage";
        if (!hangarPlane(main) && !hangarPlane(wing)) {
            EXPECT_EQ(main, 99) << "only the King's plane stands outside the hangar";
            continue;
        }
        // The stage opens once the one before it is cleared.
        auto w = lobbytest::worldOn("campaign_planes", "LOBBY", {{"FINAL_NUM", n - 1}});
        gametest::frames(*w, 1);
        char slot[32];
        std::snprintf(slot, sizeof slot, main ? "LV_BUTTEON%02d" : "LV_MINI_BUTTEON%02d", main ? main : wing);
        EXPECT_NE(w->find(slot), nullptr) << slot << " is not in the hangar yet";
    }
}

TEST(CampaignTables, EveryStageAndTheFlightHomeHaveTheirOwnBriefingInEachLanguage) {
    auto w = gametest::makeWorld("campaign_briefings");
    const EP_LV_MANAGER& t = tables(*w);
    for (const auto* texts : {&t.K_text, &t.E_text, &t.J_text, &t.C_text}) {
        ASSERT_GT(static_cast<int>(texts->size()), kEnding);
        std::set<std::string> seen;
        for (int n = 1; n <= kEnding; ++n) {
            EXPECT_FALSE((*texts)[n].empty()) << "stage " << n;
            EXPECT_TRUE(seen.insert((*texts)[n]).second) << "stage " << n << " repeats: " << (*texts)[n];
        }
    }
}
