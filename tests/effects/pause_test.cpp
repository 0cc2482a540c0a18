/*
 * Shows that four kinds of moving effect run on scaled game time: their values are sampled,
 * compared after a pause and compared again after resuming.
 */
#include <gtest/gtest.h>

#include "tests/game_world.h"

TEST(PausedGame, TimeScaleZeroFreezesEveryMovingEffectAndResumingMovesThemAgain) {
    auto w = gametest::makeWorld("fx_pause");
    ASSERT_TRUE(w->loadSceneNow("FX_PAUSE"));
    struct Probe {
        const char* what;
        // Looks the object up and reads it at every call, so a probe gives the current value.
        std::function<float()> read;
    };
    const Probe probes[] = {
        {"drifting tile", [&] { return w->find("TILE")->transform().position().z; }},
        {"mover", [&] { return w->find("WP1")->transform().position().z; }},
        {"grower", [&] { return w->find("GROWER")->transform().localScale().x; }},
        {"fade", [&] { return w->find("SCREEN")->getComponent<eng::UiImage>()->color.a; }},
    };
    gametest::frames(*w, 10);
    std::vector<float> before;
    for (const Probe& p : probes) before.push_back(p.read());

    w->time().timeScale = 0;
    gametest::frames(*w, 240);  // longer than the mover's first phase
    // Compared exactly, because a paused frame must add nothing, not even a rounding error.
    for (size_t i = 0; i < std::size(probes); ++i) EXPECT_EQ(probes[i].read(), before[i]) << probes[i].what;

    w->time().timeScale = 1;
    gametest::frames(*w, 10);
    for (size_t i = 0; i < std::size(probes); ++i) EXPECT_NE(probes[i].read(), before[i]) << probes[i].what;
}
