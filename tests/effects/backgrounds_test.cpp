#include <gtest/gtest.h>

#include <algorithm>

#include "effects/backgrounds.h"
#include "tests/game_world.h"

namespace {
float zOf(eng::World& w, const char* name) { return w.find(name)->transform().position().z; }
}  // namespace

TEST(BackgroundTiles, ARowOfTilesRecyclesInFrontOfThePlayAreaEnd) {
    auto w = gametest::makeWorld("fx_bg_recycle");
    ASSERT_TRUE(w->loadSceneNow("FX_BACKGROUND"));
    const char* tiles[] = {"TILE_A", "TILE_B", "TILE_C"};
    int jumps = 0;
    float last[3] = {5, 15, 25};
    for (int f = 0; f < 6 * 60; ++f) {
        w->frame(gametest::kFrame);
        for (int i = 0; i < 3; ++i) {
            const float z = zOf(*w, tiles[i]);
            ASSERT_GT(z, -1.0f) << tiles[i] << " fell behind the end at frame " << f;
            ASSERT_LT(z, 31.5f) << tiles[i] << " ran ahead at frame " << f;
            if (z > last[i]) ++jumps;
            last[i] = z;
        }
    }
    EXPECT_EQ(jumps, 6);  // each tile twice in six seconds of a three-second loop
    std::sort(std::begin(last), std::end(last));
    EXPECT_NEAR(last[1] - last[0], 10.0f, 0.4f);
    EXPECT_NEAR(last[2] - last[1], 10.0f, 0.4f);
    EXPECT_EQ(w->find("TILE_A")->transform().position().x, 0.0f);
}

TEST(BackgroundTiles, OnlyThePlayAreaEndMovesOrHidesAPiece) {
    auto w = gametest::makeWorld("fx_bg_contacts");
    ASSERT_TRUE(w->loadSceneNow("FX_BACKGROUND"));
    eng::SceneObject& end = *w->find("EP_END");
    eng::SceneObject& hidden = *w->find("HIDDEN_PIECE");
    gametest::frames(*w, 10);  // both pieces sit inside an untagged volume
    EXPECT_FLOAT_EQ(zOf(*w, "STILL_TILE"), 200.0f);
    EXPECT_TRUE(hidden.activeSelf());

    // A tile that does not drift still jumps at each contact.
    end.transform().setPosition({40, 0, 200});
    gametest::frames(*w, 2);
    EXPECT_FLOAT_EQ(zOf(*w, "STILL_TILE"), 230.0f);
    end.transform().setPosition({40, 0, 230});
    gametest::frames(*w, 2);
    EXPECT_FLOAT_EQ(zOf(*w, "STILL_TILE"), 260.0f);

    end.transform().setPosition({-40, 0, 200});
    gametest::frames(*w, 2);
    EXPECT_FALSE(hidden.activeSelf());
}

TEST(BackgroundMover, SwingsBetweenItsGoalsOnTheFourPhaseLoop) {
    auto w = gametest::makeWorld("fx_bg_move");
    ASSERT_TRUE(w->loadSceneNow("FX_BG_MOVE"));
    BG_MOVE* mover = gametest::componentOn<BG_MOVE>(*w, "MOVER");
    eng::Transform& wp1 = w->find("WP1")->transform();
    const float step = 16 * gametest::kFrame;  // the most it strays around a goal
    struct Sample {
        int frame;
        bool up;
        float nearZ;  // goal it rests at, or a negative value while travelling
    };
    // Phases of 0.5, 1, 0.5 and 1 seconds, then the loop again.
    const Sample samples[] = {{20, false, 0},  {80, true, 4},   {100, false, -1}, {118, false, 0},
                              {150, true, 4},  {190, false, -1}, {205, false, 0}, {240, true, 4}};
    int frame = 0;
    for (const Sample& s : samples) {
        while (frame < s.frame) {
            w->frame(gametest::kFrame);
            ++frame;
            // A mover turned to face the player still heads for its goals.
            ASSERT_GT(wp1.position().z, -step - 1e-4f) << "frame " << frame;
            ASSERT_LT(wp1.position().z, 4 + step + 1e-4f) << "frame " << frame;
        }
        EXPECT_EQ(mover->UP, s.up) << "frame " << s.frame;
        if (s.nearZ >= 0) {
            EXPECT_NEAR(wp1.position().z, s.nearZ, step + 1e-4f) << "frame " << s.frame;
        }
        EXPECT_NEAR(wp1.position().x, 0.0f, 1e-4f);
    }
}
