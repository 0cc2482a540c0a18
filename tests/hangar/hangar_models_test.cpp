// The hangar of the lobby scene after the whole campaign: every plane a stage
// opens has its slot, and choosing it shows that plane's own model.
#include <gtest/gtest.h>

#include <cstdio>

#include "hangar/pp_lv_up.h"
#include "lobby/scene_lookup.h"
#include "tests/lobby/lobby_world.h"

namespace {

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Model nodes of the display models shown now, among those named prefix + 1 ... 11.
std::vector<std::string> shownModels(eng::World& w, const std::string& prefix) {
    std::vector<std::string> out;
    for (int n = 1; n <= 11; ++n) {
        eng::SceneObject* o = lobby::findAny(w, prefix + std::to_string(n));
        if (!o || !o->activeInHierarchy()) continue;
        eng::Renderer* r = o->getComponentInChildren<eng::Renderer>();
        out.push_back(r ? r->modelNode : "?");
    }
    return out;
}

}  // namespace

TEST(HangarModels, EveryOpenedPlaneHasItsSlotAndShowsItsOwnModel) {
    struct Kind {
        const char* slot;     // slot button prefix
        const char* display;  // display model prefix
        const char* node;     // model node prefix
        std::vector<int> opened, closed;
    };
    // 6 is never offered; main 9 and wing 7 are opened by no stage.
    const Kind kinds[] = {
        {"LV_BUTTEON", "P_", "PP", {1, 2, 3, 4, 5, 7, 8, 10, 11}, {6, 9}},
        {"LV_MINI_BUTTEON", "MP_", "MINI_PP", {1, 2, 3, 4, 5, 8, 9, 10, 11}, {6, 7}},
    };
    auto w = lobbytest::worldOn("hangar_models", "LOBBY", {{"FINAL_NUM", 42}});
    gametest::frames(*w, 1);
    PP_LV_UP* h = gametest::componentOn<PP_LV_UP>(*w, "PP_LV_UP_MG");
    ASSERT_TRUE(h);
    for (const Kind& k : kinds) {
        for (int n : k.closed) EXPECT_EQ(w->find(k.slot + twoDigits(n)), nullptr) << k.slot << n;
        for (int n : k.opened) {
            SCOPED_TRACE(k.slot + twoDigits(n));
            EXPECT_NE(w->find(k.slot + twoDigits(n)), nullptr);
            h->tap(k.slot + twoDigits(n));
            EXPECT_EQ(shownModels(*w, k.display), std::vector<std::string>{k.node + twoDigits(n)});
        }
    }
}
