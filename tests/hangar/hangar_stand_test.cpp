// The lobby's stand: the shown planes turn while they stand in the hangar, and
// the figure bars follow the chosen planes' levels (a full bar at the level the
// scene names, the next level's gain after it); the guide's hint rides with the
// camera but shows only on the hangar.
#include <gtest/gtest.h>

#include "hangar/hangar_stand.h"
#include "lobby/scene_lookup.h"
#include "tests/lobby/lobby_world.h"

namespace {

float yawOf(eng::World& w, const char* model) {
    return lobby::findAny(w, model)->findChild("BODY")->transform().localEulerAngles().y;
}

}  // namespace

TEST(HangarStand, TurnsTheShownPlanes) {
    auto w = lobbytest::worldOn("stand_turn", "LOBBY", {{"PP_NUMBER", 3}, {"FINAL_NUM", 6}});
    gametest::frames(*w, 2);
    const float before = yawOf(*w, "P_3");
    lobbytest::runFor(*w, 0.5f);
    const HANGAR_STAND& stand = *gametest::componentOn<HANGAR_STAND>(*w, "STAND");
    EXPECT_NEAR(std::fmod(yawOf(*w, "P_3") - before + 360.0f, 360.0f), stand.TURN_SPEED * 0.5f, 1.0f);
}

TEST(HangarStand, BarsFollowTheChosenPlanesLevels) {
    struct Case {
        int level;
        float attackShare;  // of the full bar
        bool grows;         // the next level still adds to the bar
    };
    const Case cases[] = {{0, 40.0f / hangar::mainAttack(20), true},
                          {10, hangar::mainAttack(10) / hangar::mainAttack(20), true},
                          {20, 1.0f, false},
                          {35, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto w = lobbytest::worldOn("stand_bars", "LOBBY", {{"PP_NUMBER", 2}, {"PP02_LV", c.level}});
        gametest::frames(*w, 1);
        const HANGAR_STAND& s = *gametest::componentOn<HANGAR_STAND>(*w, "STAND");
        ASSERT_EQ(s.FULL_LEVEL, 20);
        const eng::Transform& bar = *s.AT_BAR;
        EXPECT_NEAR(bar.localScale().x, c.attackShare * s.BAR_LENGTH, 1e-3f);
        EXPECT_NEAR(bar.localPosition().x, bar.localScale().x / 2, 1e-3f);  // grows from the track's left end
        EXPECT_EQ(s.AT_NEXT_BAR->object().activeSelf(), c.grows);
        if (c.grows) {
            const float after = hangar::mainAttack(c.level + 1) / hangar::mainAttack(20) * s.BAR_LENGTH;
            EXPECT_NEAR(s.AT_NEXT_BAR->localPosition().x - s.AT_NEXT_BAR->localScale().x / 2, bar.localScale().x, 1e-3f);
            EXPECT_NEAR(s.AT_NEXT_BAR->localPosition().x + s.AT_NEXT_BAR->localScale().x / 2, after, 1e-3f);
        }
    }
}

TEST(HangarStand, AnUpgradeLengthensTheBar) {
    auto w = lobbytest::worldOn("stand_upgrade", "LOBBY", {{"coin", 1000}});
    gametest::frames(*w, 1);
    const HANGAR_STAND& s = *gametest::componentOn<HANGAR_STAND>(*w, "STAND");
    const float before = s.HP_BAR->localScale().x;
    gametest::componentOn<PP_LV_UP>(*w, "PP_LV_UP_MG")->tap("COIN_PRISE");
    gametest::frames(*w, 1);
    EXPECT_NEAR(s.HP_BAR->localScale().x, before * hangar::mainEnergy(1) / hangar::mainEnergy(0), 1e-3f);
}

TEST(LobbyHint, ShowsOnTheHangarOnly) {
    auto w = lobbytest::worldOn("hint_screens", "LOBBY", {{"LANGUAGE", 1}});
    gametest::frames(*w, 2);
    eng::SceneObject* hint = lobby::findAny(*w, "TALK_PANEL");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf());
    lobbytest::Finger(*w).tap("NEXT");  // to the map
    lobbytest::runFor(*w, 2.0f);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(hint->parent()->name(), "Main Camera");  // still riding with the camera
}
