// The loading card over the launch's black screen: hidden while the screen fades and
// for the first 0.3 s of black, then the stage's number and a bar that fills until
// the stage loads; a short spell of black never shows it.
#include <gtest/gtest.h>

#include "effects/fade.h"
#include "lobby/loading_card.h"
#include "lobby/scene_lookup.h"
#include "tests/lobby/lobby_world.h"

namespace {

LOADING_CARD& cardOf(eng::World& w) { return *lobby::findAny(w, "LOADING_CARD")->getComponent<LOADING_CARD>(); }

bool partsShown(eng::World& w) {
    for (const char* part : {"CARD_BG", "LOADING_TXT", "BAR_BG", "BAR"})
        if (eng::SceneObject* o = w.find(part); !o) return false;
    return true;
}

}  // namespace

TEST(LoadingCard, ShowsTheStageAndFillsItsBarOnlyOnceTheLaunchHasBeenBlackForAMoment) {
    auto w = lobbytest::worldOn("loading_launch", "LOBBY", {{"LANGUAGE", 1}, {"ST_NUMBER_d", ""}});
    gametest::frames(*w, 2);
    lobbytest::Finger finger(*w);
    finger.tap("NEXT");
    lobbytest::runFor(*w, 1.5f);
    finger.tap("STAGE_START");
    const FADE& black = *lobby::findAny(*w, "BLACK_SCREEN")->getComponent<FADE>();
    // Fading, then black: nothing shows until the black has lasted 0.3 s.
    double blackAt = -1;
    while (w->time().time < 3 && !cardOf(*w).showing()) {
        if (blackAt < 0 && black.color.a >= 1) blackAt = w->time().time;
        EXPECT_FALSE(partsShown(*w));
        w->frame(gametest::kFrame);
    }
    ASSERT_GE(blackAt, 0);
    ASSERT_TRUE(cardOf(*w).showing());
    EXPECT_NEAR(w->time().time - blackAt, 0.3, 2.5 * gametest::kFrame);
    EXPECT_TRUE(partsShown(*w));
    // The card's own parts: other screens have bars of that name too (the hangar's figures).
    ASSERT_TRUE(cardOf(*w).LOADING_TXT && cardOf(*w).BAR);
    EXPECT_EQ(cardOf(*w).LOADING_TXT->text, "Loading stage 1...");
    const eng::UiImage& bar = *cardOf(*w).BAR;
    const float early = bar.fillAmount;
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(early, 0.5f);
    lobbytest::runFor(*w, 1.0f);
    EXPECT_GT(bar.fillAmount, early + 0.3f) << "the bar follows the launch";
    lobbytest::runFor(*w, 1.2f);
    EXPECT_EQ(w->activeSceneName(), "A_STAGE_1");
}

TEST(LoadingCard, AShortBlackNeverShowsIt) {
    auto w = lobbytest::worldOn("loading_short", "LOBBY", {{"LANGUAGE", 1}});
    gametest::frames(*w, 2);
    eng::SceneObject& screen = *lobby::findAny(*w, "BLACK_SCREEN");
    screen.getComponent<FADE>()->SPEED = 20;  // black within three frames
    screen.setActive(true);
    lobbytest::runFor(*w, 0.3f);  // 0.25 s of it black
    EXPECT_FALSE(partsShown(*w));
    screen.setActive(false);  // the next scene came in time
    lobbytest::runFor(*w, 0.5f);
    EXPECT_FALSE(partsShown(*w));
    EXPECT_FALSE(cardOf(*w).showing());
}
