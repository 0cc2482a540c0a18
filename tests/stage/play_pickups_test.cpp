/*
 * Tests what the player's plane picks up: power and life items, a zone that switches planes, and
 * coins. The item and zone tests fly a small stage, drop a copy of a template on the plane and run
 * frames until contact and effects are done. Values meant for the copy are set on the template
 * before the drop. The coin tests load a scene of their own and move a probe object instead,
 * reading the score from the global level manager.
 */
#include <gtest/gtest.h>

#include "data/ep_lv_manager.h"
#include "data/pp_nomar.h"
#include "stage/coin.h"
#include "stage/hover_zones.h"
#include "stage/items.h"
#include "tests/stage/play_stage.h"

namespace {
using playtest::Stage;

bool mountActive(Stage& s, const std::string& name) { return s.planeObject()->findChild(name)->activeSelf(); }

struct Coins {
    std::unique_ptr<eng::World> w;
    explicit Coins(const std::string& name) : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow("PLAY_COINS"));
        gametest::frames(*w, 1);
    }
    eng::Transform& probe() { return w->find("PROBE")->transform(); }
    // Hidden objects are found too, so a taken coin can still be checked. Null means that the
    // object is gone, which the expiry test relies on.
    eng::SceneObject* coin(const char* name) {
        eng::SceneObject* found = nullptr;
        w->forEachObject([&](eng::SceneObject& o) {
            if (o.name() == name) found = &o;
        });
        return found;
    }
    float score() const { return EP_LV_MANAGER::instance->COIN_SCORE; }
};
}  // namespace

TEST(PowerItem, RaisesBothPlanesAndSwitchesTheMountsToTheLevel) {
    struct Case {
        const char* name;
        int startLevel, points;
        bool wing;
        int expectLevel, activeMount, lastExtra, effects;
    };
    // 5 + 2 gives level 7, but the main mounts end at 6, so mount 6 is active with extras 2 to 6.
    // 1 + 1 gives level 2 with mount 2 and extra 2. The third case repeats this with the wing
    // plane gone.
    for (const Case c : {Case{"play_pow_5_plus_2", 5, 2, true, 7, 6, 6, 0}, Case{"play_pow_1_plus_1", 1, 1, true, 2, 2, 2, 1},
                         Case{"play_pow_no_wing", 1, 1, false, 2, 2, 2, 1}}) {
        SCOPED_TRACE(c.name);
        Stage s(c.name);
        PP_ENERGY* p = s.plane();
        eng::SceneObject* wingObject = s.w->find("MINI_PLAYER_PLANE_0(Clone)");
        PP_ENERGY_MINI* wing = wingObject->getComponent<PP_ENERGY_MINI>();
        p->POW_LV = p->POW_LV_PLUS = wing->POW_LV = wing->POW_LV_PLUS = c.startLevel;
        // The wing pointer must not be used after this, hence the check of c.wing further down.
        if (!c.wing) s.w->destroy(*wingObject);
        s.w->findTemplate("PLAY_POW")->getComponent<POW_ITEM>()->POW_POINT = c.points;
        s.dropOnPlane("PLAY_POW");
        s.run(0.1f);

        EXPECT_EQ(p->POW_LV, c.expectLevel);
        EXPECT_EQ(p->POW_LV_PLUS, c.expectLevel);
        for (int level = 1; level <= 6; ++level) {
            SCOPED_TRACE(level);
            // Main mounts replace each other, while the extras add up from 2 to the highest one
            // reached.
            EXPECT_EQ(mountActive(s, "WP_POW_LV" + std::to_string(level)), level == c.activeMount);
            EXPECT_EQ(mountActive(s, "WP_POW_PLUS_LV" + std::to_string(level)), level >= 2 && level <= c.lastExtra);
        }
        EXPECT_EQ(s.count("PLAY_FX(Clone)"), c.effects);
        if (c.effects) {
            EXPECT_EQ(s.any("PLAY_FX(Clone)")->parent(), s.planeObject());
        }
        if (c.wing) {
            EXPECT_EQ(wing->POW_LV, c.expectLevel);
            EXPECT_TRUE(wingObject->findChild("WP_POW_LV" + std::to_string(c.activeMount))->activeSelf());
        }
        EXPECT_EQ(s.count("PLAY_POW(Clone)"), 0);
    }
}

TEST(LifeItem, HealsAThirdOfFullButNeverToFullAndAlwaysBlinks) {
    struct Case {
        const char* name;
        float before, after;  // in hundredths of the full energy (100)
    };
    // 50 gains 30 and becomes 80. 90 would pass the ceiling and stops at 99, one below full. 99.5,
    // 100 and 99999 already lie above that ceiling and stay as they are, so the item must not
    // lower the energy.
    for (const Case c : {Case{"play_life_90", 90, 99}, Case{"play_life_50", 50, 80}, Case{"play_life_full", 100, 100},
                         Case{"play_life_99_5", 99.5f, 99.5f}, Case{"play_life_above_full", 99999, 99999}}) {
        SCOPED_TRACE(c.name);
        Stage s(c.name);
        PP_ENERGY* p = s.plane();
        // The cases are written for a full energy of 100 and mean nothing with another value.
        ASSERT_FLOAT_EQ(p->PP_FULL_ENEGY, 100);
        p->PP_ENEGY = c.before;
        s.dropOnPlane("PLAY_LIFE");
        gametest::frames(*s.w, 2);
        EXPECT_FLOAT_EQ(p->PP_ENEGY, c.after);
        EXPECT_FALSE(s.planeCollider()->enabled());
        EXPECT_EQ(s.count("PLAY_LIFE(Clone)"), 0);
        EXPECT_EQ(s.any("PLAY_FX(Clone)")->parent(), s.planeObject());
        // 37 frames, just over 0.6 s, after which the plane can be touched again.
        s.run(0.62f);
        EXPECT_TRUE(s.planeCollider()->enabled());
    }
}

TEST(PlaneSwitchZone, FillsWhileThePlaneHoversResetsWhenItLeavesAndSwitchesAtFull) {
    Stage s("play_zone");
    eng::SceneObject& zone = s.dropOnPlane("PLAY_ZONE");
    PP_GET* get = zone.getComponent<PP_GET>();
    // 119 frames at 50 per second reach about 99.2, just short of full; the label cuts off the
    // fraction and reads 99%.
    s.run(1.98f);
    EXPECT_NEAR(get->currentValue, 99, 0.5f);
    EXPECT_EQ(get->ProgressIndicator->text, std::to_string(static_cast<int>(get->currentValue)) + "%");

    zone.transform().setPosition({50, 0, 0});
    gametest::frames(*s.w, 2);
    EXPECT_FLOAT_EQ(get->currentValue, 0);
    EXPECT_FLOAT_EQ(get->LoadingBar->fillAmount, 0);
    EXPECT_EQ(get->ProgressIndicator->text, "Done");

    zone.transform().setPosition(s.planeObject()->transform().position());
    // Filling restarts from 0, so full comes after about 2 s. The zone is destroyed then, and get
    // must not be used any more.
    s.run(2.1f);
    EXPECT_EQ(s.count("PLAY_ZONE(Clone)"), 0);
    EXPECT_EQ(gametest::componentOn<PP_NOMAR>(*s.w, "PP_NOMAL")->PP_NUMBER, 7);
}

TEST(Coins, APlaneInsideThePullRadiusDrawsTheCoinInAndTakesIt) {
    Coins c("play_coin_pull");
    c.probe().setPosition({0, 0, 1.6f});
    gametest::frames(*c.w, 2);
    EXPECT_EQ(c.coin("COIN_A")->getComponent<COIN_CTRL>()->target.get(), &c.probe());
    // Switched off first, so finding it active at the end proves that taking the coin turned it
    // on.
    c.w->find("PROBE")->findChild("COIN_FX")->setActive(false);
    gametest::frames(*c.w, 20);
    EXPECT_FLOAT_EQ(c.score(), 5);
    EXPECT_FALSE(c.coin("COIN_A")->activeSelf());
    EXPECT_EQ(EP_LV_MANAGER::instance->COIN_SCORE_TXT->text, "5");
    EXPECT_TRUE(c.w->find("PROBE")->findChild("COIN_FX")->activeSelf());  // the plane replays its coin effect
}

TEST(Coins, APlaneLeavingThePullRadiusLetsTheCoinDriftOn) {
    Coins c("play_coin_leave");
    eng::Transform& coin = c.coin("COIN_A")->transform();
    c.probe().setPosition({0.9f, 0, 1.8f});
    gametest::frames(*c.w, 2);
    // Without this, the missing target below could also mean that the coin was never pulled.
    ASSERT_TRUE(c.coin("COIN_A")->getComponent<COIN_CTRL>()->target);
    c.probe().setPosition({10, 0, 3});
    gametest::frames(*c.w, 2);
    EXPECT_FALSE(c.coin("COIN_A")->getComponent<COIN_CTRL>()->target);
    const eng::Vec3 left = coin.position();
    gametest::frames(*c.w, 30);
    // An unchanged x shows that no pull toward the plane is left; along z, 30 frames at speed 1
    // make 0.5 units.
    EXPECT_FLOAT_EQ(coin.position().x, left.x);
    EXPECT_NEAR(coin.position().z, left.z - 0.5f, 1e-4f);  // DOWNSPEED 1 backwards
    EXPECT_FLOAT_EQ(c.score(), 0);
}

TEST(Coins, TwoCoinsTouchedInOneFrameBothCount) {
    Coins c("play_coin_two");
    c.probe().setPosition({5, 0, 0.15f});
    // Both contacts fall into this single frame, so 12 is the sum of the two coins.
    gametest::frames(*c.w, 1);
    EXPECT_FLOAT_EQ(c.score(), 12);
    EXPECT_FALSE(c.coin("COIN_B")->activeSelf());
    EXPECT_FALSE(c.coin("COIN_C")->activeSelf());
}

TEST(Coins, AnUntakenCoinVanishesAfterItsLifeTimeAndTheTimerCountsTheStage) {
    Coins c("play_coin_expire");
    // With the constructor's frame the count is 53, then 63 and 103, or 0.88, 1.05 and 1.72 s. The
    // coin must go between the first two, and 1.72 s must read as 2, not be cut to 1.
    gametest::frames(*c.w, 52);  // 0.88 s after the coin's first frame
    EXPECT_TRUE(c.coin("COIN_D"));
    gametest::frames(*c.w, 10);
    EXPECT_FALSE(c.coin("COIN_D"));
    gametest::frames(*c.w, 40);  // 1.7 s in all
    EXPECT_EQ(gametest::componentOn<eng::TextLabel>(*c.w, "TIME_TEXT")->text, "2");
}
