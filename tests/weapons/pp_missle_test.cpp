/*
 * Plays short fights in a scene world and checks what the launchers and bullets leave behind. Each
 * test builds its own Range, changes launcher fields or the player record while the launcher is
 * still off, then switches it on and steps frames. That order matters because the launchers read
 * damage, levels and pool size once, in their start. The later tests skip the launchers: they
 * spawn a bullet or build a damage setter directly and look at energy, heading or template damage.
 */
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "enemies/ep_energy.h"
#include "tests/game_world.h"
#include "tests/weapons/shot_clock.h"
#include "weapons/pp_missle.h"
#include "weapons/pp_missle_pool.h"

namespace {

// The range: a waiting pool launcher and a ring launcher (both off until a test
// switches one on), three targets in a lane at x = 20, and "EP_START" at z = 10.
struct Range {
    std::unique_ptr<eng::World> w;
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
    // GoogleTest does not allow that in a constructor.
    explicit Range(const std::string& name) : w(gametest::makeWorld(name)) { EXPECT_TRUE(w->loadSceneNow("COMBAT_RANGE")); }
    // Goes through every object in the world, since the launchers are still switched off when a
    // test asks for them. The name has to exist in the scene and its object has to carry a T; if
    // two objects share the name, the last one visited is taken.
    template <class T>
    T& launcher(const char* name) {
        eng::SceneObject* o = nullptr;
        w->forEachObject([&](eng::SceneObject& x) { if (x.name() == name) o = &x; });
        return *o->getComponent<T>();
    }
    // Hands out the live record by reference, so a level written here is the one a launcher reads
    // when it starts.
    data::PlayerData& record() { return DataManager::instance->nowPlayer; }
};

}  // namespace

// The gap between two shots equals the flight time of the only bullet, which shows that the
// occupied slot holds the launcher back and not Shotinterval.
TEST(PoolLauncher, WaitsForItsSlotInsteadOfItsInterval) {
    Range r("combat_pool_wait");
    auto& pool = r.launcher<PP_MISSLE_POOL>("POOL_MUZZLE");
    pool.object().setActive(true);
    ShotClock clock;
    for (int i = 0; i < 300; ++i) {
        r.w->frame(gametest::kFrame);
        // Has to pass before the clock runs, because ShotClock reads slot 0 without checking the
        // pool's size.
        ASSERT_EQ(pool.pool().size(), 1u);
        clock.observe(pool, r.w->time().time);
    }
    const std::vector<double>& shots = clock.shots;
    // The bullet needs about 1.9 s to reach "EP_START"; the next shot leaves in the frame it is back.
    ASSERT_GE(shots.size(), 2u);
    // Nothing occupies the slot at the beginning, so the first shot leaves almost at once.
    EXPECT_LT(shots[0], 0.1);
    EXPECT_NEAR(shots[1] - shots[0], 1.9, 0.1);
}

TEST(PoolLauncher, EmptyPoolFiresNothing) {
    Range r("combat_pool_empty");
    auto& pool = r.launcher<PP_MISSLE_POOL>("POOL_MUZZLE");
    // Set before activation, as the pool is built only once from this count. With 0 copies the
    // launcher's frame must return before it indexes the pool.
    pool.bulletMaxCount = 0;
    pool.object().setActive(true);
    gametest::frames(*r.w, 30);
    EXPECT_TRUE(pool.pool().empty());
    EXPECT_TRUE(r.w->findAllWithTag("PP_MISSLE").empty());
}

// The ring fires on every frame here: shot 1 uses slot 0, shots 2 and 3 use slots 1 and 2, and
// shot 4 wraps round to slot 0 although that bullet is still flying.
TEST(RingLauncher, FourthShotTakesTheFirstBulletBackToTheMuzzle) {
    Range r("combat_ring_back");
    auto& ring = r.launcher<PP_MISSLE_0>("RING_MUZZLE");
    ring.object().setActive(true);
    gametest::frames(*r.w, 1);  // start: the ring is built and the first shot leaves
    ASSERT_EQ(ring.pool().size(), 3u);
    // Slot 0 keeps the same object for the whole test, so this reference follows one bullet
    // through both of its shots.
    const eng::SceneObject& first = *ring.pool()[0];
    const float muzzleZ = ring.transform().position().z;
    float flown = 0;
    for (int shot = 2; shot <= 3; ++shot) {
        r.w->frame(gametest::kFrame);
        flown = first.transform().position().z - muzzleZ;
    }
    // Still active just before it is fired again, so the jump back below is a bullet taken in
    // mid-flight and not one that had become free.
    EXPECT_TRUE(first.activeSelf());
    EXPECT_GT(flown, 0.1f);
    r.w->frame(gametest::kFrame);  // the fourth shot
    EXPECT_TRUE(first.activeSelf());
    // Back at the muzzle, then one frame of flight at speed 5.
    EXPECT_NEAR(first.transform().position().z, muzzleZ + 5 * gametest::kFrame, 1e-4f);
    size_t copies = 0;
    // Counts by name over the whole world, so a copy made outside the pool would show up as well.
    r.w->forEachObject([&](eng::SceneObject& o) { copies += o.name() == "COMBAT_SHOT(Clone)"; });
    EXPECT_EQ(copies, 3u) << "firing never creates an object";
}

// Each row changes flags and levels before the launcher starts and gives the damage expected
// afterwards.
TEST(RingLauncher, DamageGrowsWithTheFlaggedPlaneLevels) {
    struct Case {
        const char* what;
        void (*set)(PP_MISSLE_0&, data::PlayerData&, EP_LV_MANAGER&);
        float damage;
    };
    // Growth for one upgrade level, about 1.087. Two levels turn 10 into 10 * g * g, about 11.81,
    // whether both belong to one plane or one each to a main and a wing plane.
    const float g = 12.5f / 11.5f;
    const Case cases[] = {
        {"no flag", [](PP_MISSLE_0&, data::PlayerData& d, EP_LV_MANAGER&) { d.PP03_LV = 4; }, 10},
        {"PP_03 at level 2", [](PP_MISSLE_0& l, data::PlayerData& d, EP_LV_MANAGER&) { l.PP_03 = true, d.PP03_LV = 2; },
         10 * g * g},
        {"PP_06 selects nothing", [](PP_MISSLE_0& l, data::PlayerData& d, EP_LV_MANAGER&) { l.PP_06 = true, d.PP06_LV = 5; },
         10},
        {"negative level", [](PP_MISSLE_0& l, data::PlayerData& d, EP_LV_MANAGER&) { l.PP_01 = true, d.PP01_LV = -3; }, 10},
        {"PP_BOOM at enemy level 5", [](PP_MISSLE_0& l, data::PlayerData&, EP_LV_MANAGER& m) { l.PP_BOOM = true, m.EP_ENERMY_PLUS = 5; },
         15},
        {"main and wing flags multiply",
         [](PP_MISSLE_0& l, data::PlayerData& d, EP_LV_MANAGER&) {
             l.PP_11 = true, l.MINI_PP_02 = true, d.PP11_LV = 1, d.MINI_PP02_LV = 1;
         },
         10 * g * g},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A numbered world for each row keeps the flags and levels of one case out of the next.
        Range r("combat_ring_levels_" + std::to_string(n++));
        auto& ring = r.launcher<PP_MISSLE_0>("RING_MUZZLE");
        c.set(ring, r.record(), *EP_LV_MANAGER::instance);
        ring.object().setActive(true);
        gametest::frames(*r.w, 2);
        EXPECT_NEAR(ring.missle_DAMAGE, c.damage, 1e-4f) << c.what;
        // The copy is checked too, since it gets the damage only if the template was armed before
        // the ring was built.
        EXPECT_NEAR(ring.pool()[0]->getComponent<PP_MISSLE>()->DAMAGE, c.damage, 1e-4f) << c.what;
    }
}

TEST(Bullet, BulletThatSurvivesHitsTakesDamageFromEveryTargetInItsPath) {
    Range r("combat_bullet_pierce");
    gametest::frames(*r.w, 1);
    // The identity rotation points the bullet along +z, down the lane of targets at x = 20.
    eng::SceneObject& shot = r.w->spawn(*r.w->findTemplate("COMBAT_SHOT_P"), {20, 0, 1}, eng::Quat{1, 0, 0, 0});
    auto* b = shot.getComponent<PP_MISSLE_P>();
    b->DESTROY_NO = true, b->SPEED = 10, b->DAMAGE = 4;
    std::vector<float> hitZ;
    for (int i = 0; i < 60; ++i) {
        r.w->frame(gametest::kFrame);
        // The effect stays on after a hit and is only moved, so a new hit is recognised by its z
        // lying more than 0.5 beyond the last one noted.
        if (b->HIT->activeSelf() && (hitZ.empty() || b->HIT->transform().position().z > hitZ.back() + 0.5f))
            hitZ.push_back(b->HIT->transform().position().z);
    }
    // Each target starts with 19 and is touched once for 4, which leaves 15.
    for (const char* lane : {"LANE_1", "LANE_2", "LANE_3"})
        EXPECT_NEAR(gametest::componentOn<EP_ENERGY>(*r.w, lane)->EP_ENEGY, 19 - 4, 1e-4f) << lane;
    EXPECT_EQ(hitZ.size(), 3u);
    EXPECT_TRUE(shot.activeSelf()) << "it even survives the play-area edge";
    EXPECT_EQ(b->HIT->parent(), nullptr);
}

// The handler is called directly, without a contact, so only the turning rule is tested.
TEST(BulletAddOns, TurnAlternatesLeftAndRightAtEachEnemy) {
    Range r("combat_turn");
    gametest::frames(*r.w, 1);
    eng::SceneObject& shot = r.w->spawn(*r.w->findTemplate("COMBAT_SHOT"), {-30, 0, 0}, eng::Quat{1, 0, 0, 0});
    auto* turn = shot.getComponent<PP_MISSLE_TURN>();
    eng::SceneObject& enemy = *r.w->find("LANE_1");
    // A yaw of -45 reads back as 315. The turns set the heading and do not add to it, otherwise
    // the second value would be 0 instead of 45.
    const float expected[] = {315, 45, 315};
    for (float yaw : expected) {
        turn->onTriggerEnter(enemy);
        EXPECT_NEAR(shot.transform().eulerAngles().y, yaw, 1e-3f);
        EXPECT_NEAR(shot.transform().eulerAngles().x, 0, 1e-3f);
    }
}

TEST(DamageSetter, RaisesTheTemplateDamageLinearlyWithPlaneTwosLevel) {
    Range r("combat_002");
    r.record().PP02_LV = 3;
    eng::SceneObject& o = r.w->createObject("SETTER");
    auto& setter = o.addComponent<PP_MISSLE_002>();
    // The template itself is passed in, not a spawned bullet, so the raised damage can be read
    // straight from it.
    eng::SceneObject& tmpl = *r.w->findTemplate("COMBAT_SHOT");
    setter.missle = &tmpl;
    setter.missle_DAMAGE = 10;
    gametest::frames(*r.w, 1);
    // Each level adds a tenth of the base: 10 + 3 * 1 = 13.
    EXPECT_NEAR(tmpl.getComponent<PP_MISSLE>()->DAMAGE, 13, 1e-5f);
}
