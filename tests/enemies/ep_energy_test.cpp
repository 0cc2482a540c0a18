/*
 * Runs a small skirmish and checks how an enemy scales its energy, flashes, shakes, dies or is
 * removed, and how helper components recolour the flash, hide an effect after a wait and set off a
 * chain of effects. Skirmish loads the scene, sets the difficulty and holds both enemies by
 * references that turn null on destruction, which is how the tests see a death. The launcher fires
 * on its own, so tests either wait for its hits with framesUntilHit() or silence it with
 * stopFiring(). The timed-hide and chain tests build their objects in a bare world.
 */
#include <gtest/gtest.h>

#include "data/ep_lv_manager.h"
#include "enemies/ep_effects.h"
#include "enemies/ep_energy.h"
#include "tests/game_world.h"
#include "weapons/pp_missle.h"

namespace {

// The skirmish: a plane whose pool launcher fires at ENEMY_A; ENEMY_B, off the
// line of fire, shares A's material. Both carry an explosion and a coin.
struct Skirmish {
    std::unique_ptr<eng::World> w;
    eng::Ref<EP_ENERGY> a, b;
    explicit Skirmish(const std::string& name, float enemyPlus = 0, float damagePlus = 0)
        : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow("COMBAT_SKIRMISH"));
        // The levels must be in place before the first frame, because the enemies scale themselves
        // once, when they start.
        EP_LV_MANAGER::instance->EP_ENERMY_PLUS = enemyPlus;
        EP_LV_MANAGER::instance->EP_MISSLE_PLUS = damagePlus;
        a = gametest::componentOn<EP_ENERGY>(*w, "ENEMY_A");
        b = gametest::componentOn<EP_ENERGY>(*w, "ENEMY_B");
    }
    eng::Renderer& bodyOf(const eng::Ref<EP_ENERGY>& e) { return *e->monster->getComponent<eng::Renderer>(); }
    // Frames until the target's energy drops below `below` (a hit landed) or it is gone.
    int framesUntilHit(const eng::Ref<EP_ENERGY>& e, float below, int limit = 600) {
        // Counts from 1, so a caller can tell a hit from the -1 returned when the limit runs out.
        // The reference is tested before the energy is read, because the hit may have destroyed
        // the target; a caller that needs it alive must check that itself.
        for (int i = 1; i <= limit; ++i) {
            w->frame(gametest::kFrame);
            if (!e || e->EP_ENEGY < below) return i;
        }
        return -1;
    }
    // Silences the launcher and takes back the bullets in flight.
    void stopFiring() {
        // Switching off the muzzle only prevents new shots. Bullets already flying would still
        // hit, so they are switched off as well.
        w->find("MUZZLE")->setActive(false);
        for (eng::SceneObject* shot : w->findAllWithTag("PP_MISSLE")) shot->setActive(false);
    }
};

const eng::Color kDark{0, 0, 0, 1};

}  // namespace

TEST(EnemyEnergy, ScalesEnergyAndBodyDamageOnceOnStart) {
    struct Case {
        float enemyPlus, damagePlus, energy, damage;
    };
    // Scene values: energy 20, damage 10.
    const Case cases[] = {
        {0, 0, 19, 9.5f},           // 100 -> 95
        {9, 0, 38, 9.5f},           // 100 -> 190
        {5, 5, 29.5556f, 14.25f},   // stage 5 normal: 100 -> about 147.8
        {45, 13, 114, 21.85f},      // stage 5 hard: 100 -> 570
    };
    int n = 0;
    for (const Case& c : cases) {
        Skirmish s("combat_scaling_" + std::to_string(n++), c.enemyPlus, c.damagePlus);
        s.stopFiring();
        // Three frames rather than one, so that scaling repeated on each frame would show.
        gametest::frames(*s.w, 3);
        EXPECT_NEAR(s.b->EP_ENEGY, c.energy, 1e-3f) << "enemy level " << c.enemyPlus;
        EXPECT_NEAR(s.b->DAMAGE, c.damage, 1e-3f) << "damage level " << c.damagePlus;
    }
}

TEST(EnemyEnergy, YoungTargetFlashesAndShakesButDiesOnlyAtTheFirstContactAfterItsMinimumLife) {
    Skirmish s("combat_young");
    const float rest = s.a->monster->transform().localPosition().z;
    // The first hits arrive well before 1.2 s and drive the energy below zero.
    ASSERT_GT(s.framesUntilHit(s.a, 19), 0);
    EXPECT_EQ(s.bodyOf(s.a).material().emissionColor, (eng::Color{155.f / 255, 66.f / 255, 0, 1}));
    EXPECT_TRUE(s.a->VIBRATION_ON);
    // The shake moves the body by 0.1 along its local z axis, away from the rest position read at
    // the start.
    EXPECT_NEAR(s.a->monster->transform().localPosition().z, rest + 0.1f, 1e-5f);
    ASSERT_GT(s.framesUntilHit(s.a, 0), 0);
    // The energy is below zero here and the target must still exist, being younger than its
    // minimum life.
    ASSERT_TRUE(s.a);
    EXPECT_LT(s.a->LIFE_TIME, EP_ENERGY::kMinLife);
    float lastAliveLife = 0;
    while (s.a && s.w->time().time < 3) {
        // Read before each frame, because the life cannot be read once the target is gone. The
        // value is therefore one frame short of the age at death, which the bounds below allow
        // for: a last reading of 1.19 means death at about 1.207.
        lastAliveLife = s.a->LIFE_TIME;
        s.w->frame(gametest::kFrame);
    }
    ASSERT_FALSE(s.a) << "the target never died";
    // It died at the first bullet after 1.2 s, one bullet interval (0.1 s) at most later.
    EXPECT_GE(lastAliveLife + gametest::kFrame, EP_ENERGY::kMinLife);
    EXPECT_LT(lastAliveLife, EP_ENERGY::kMinLife + 0.1f + gametest::kFrame);
}

TEST(EnemyEnergy, TheKillingHitKillsAndReleasesExplosionAndCoin) {
    Skirmish s("combat_killing_hit");
    // Enough energy to outlast 90 frames of fire, which carry the target past its minimum life of
    // 1.2 s.
    s.a->EP_ENEGY = 1e6f;
    gametest::frames(*s.w, 90);  // past the minimum life, under fire
    ASSERT_TRUE(s.a);
    // One bullet's damage left: the next contact must kill, not the one after it.
    s.a->EP_ENEGY = 10;
    // Both references are taken while the enemy lives, since its fields cannot be reached after
    // its death.
    eng::Ref<eng::SceneObject> bob = s.a->bob, coin = s.a->Coin;
    const eng::Vec3 bobAt = bob->transform().position();
    // The loop stops on the first frame that uses up the energy. A target still alive at that
    // point would be waiting for another contact to die.
    int frames = 0;
    while (s.a && s.a->EP_ENEGY > 0 && frames++ < 60) s.w->frame(gametest::kFrame);
    EXPECT_FALSE(s.a) << "the hit that used up the energy did not kill";
    ASSERT_TRUE(bob && coin);
    EXPECT_TRUE(bob->activeSelf());
    // Released from the enemy, as a child would have been destroyed together with it.
    EXPECT_EQ(bob->parent(), nullptr);
    EXPECT_NEAR(glm::distance(bob->transform().position(), bobAt), 0, 1e-4f);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->parent(), nullptr);
    EXPECT_NEAR(glm::length(coin->transform().eulerAngles()), 0, 1e-3f);
    EXPECT_TRUE(s.b) << "the bystander is untouched";
}

TEST(EnemyEnergy, BulletsHearTheirContactsFirst) {
    Skirmish s("combat_priority");
    gametest::frames(*s.w, 2);
    for (eng::SceneObject* o : s.w->findAllWithTag("PP_MISSLE"))
        EXPECT_EQ(o->getComponent<eng::Collider>()->eventPriority, 1);
    EXPECT_EQ(s.a->object().getComponent<eng::Collider>()->eventPriority, 0);
}

TEST(EnemyEnergy, FlashWritesOnlyTheHitTargetsOwnMaterialAndReturnsToDark) {
    Skirmish s("combat_flash");
    ASSERT_GT(s.framesUntilHit(s.a, 19), 0);
    // No further bullet may restart the flash while its return to dark is awaited.
    s.stopFiring();
    const eng::Color flash{155.f / 255, 66.f / 255, 0, 1};
    EXPECT_TRUE(s.bodyOf(s.a).hasOwnMaterial());
    EXPECT_EQ(s.bodyOf(s.a).material().emissionColor, flash);
    EXPECT_FALSE(s.bodyOf(s.b).hasOwnMaterial());
    // The other enemy uses the same shared material, so a flash written there would light it up
    // too.
    EXPECT_EQ(s.bodyOf(s.b).sharedMaterial()->emissionColor, kDark);
    gametest::frames(*s.w, 12);  // 0.2 s: the delayed return of every hit has run
    EXPECT_EQ(s.bodyOf(s.a).material().emissionColor, kDark);
    EXPECT_NEAR(s.a->monster->transform().localPosition().z, 0, 1e-5f);
    EXPECT_FALSE(s.a->VIBRATION_ON);
}

TEST(EnemyEnergy, TargetReachingTheEndVolumeIsRemovedWithoutExplosionOrCoin) {
    Skirmish s("combat_ep_end");
    s.stopFiring();
    gametest::frames(*s.w, 2);
    eng::Ref<eng::SceneObject> bob = s.b->bob, coin = s.b->Coin;
    // The volume is moved onto the enemy, so the contact comes without waiting for any movement.
    s.w->find("EP_END")->transform().setPosition(s.b->transform().position());
    gametest::frames(*s.w, 2);
    EXPECT_FALSE(s.b);
    // Still attached to the enemy, the explosion and the coin go with it, unlike after a kill,
    // which detaches them first.
    EXPECT_FALSE(bob);
    EXPECT_FALSE(coin);
    EXPECT_TRUE(s.w->findAllWithTag("COIN").empty());
}

TEST(EnemyEnergy, TargetKeptAtTheEndVolumeSurvives) {
    Skirmish s("combat_ep_end_kept");
    s.stopFiring();
    s.b->DESTROY_NO = true;
    gametest::frames(*s.w, 2);
    s.w->find("EP_END")->transform().setPosition(s.b->transform().position());
    gametest::frames(*s.w, 2);
    EXPECT_TRUE(s.b);
}

TEST(EnemyEnergy, ShakeCutShortByDeactivationLeavesTheBodyAtRest) {
    Skirmish s("combat_shake_cut");
    ASSERT_GT(s.framesUntilHit(s.a, 19), 0);
    ASSERT_TRUE(s.a->VIBRATION_ON);
    s.a->object().setActive(false);
    s.stopFiring();
    gametest::frames(*s.w, 5);
    // The body must be back at rest although the enemy stays switched off through these frames.
    EXPECT_NEAR(s.a->monster->transform().localPosition().z, 0, 1e-5f);
    EXPECT_FALSE(s.a->VIBRATION_ON);
}

TEST(EnemyRed, FlashTurnsOrangeRedThenDeepRedAsTheEnergyFalls) {
    Skirmish s("combat_red");
    s.stopFiring();
    eng::SceneObject& watcher = s.w->createObject("RED");
    auto& red = watcher.addComponent<EP_RED>();
    red.EPE = s.b;
    gametest::frames(*s.w, 2);
    // The full energy after scaling, remembered as the measure for the percentages below.
    EXPECT_FLOAT_EQ(red.EPE_MEMORY, 19);
    EXPECT_EQ(s.b->R, 155);
    s.b->EP_ENEGY = 19 * 0.5f;  // below 60 %, above 30 %
    // About two seconds, long enough for the watcher's next test of the energy to come round.
    gametest::frames(*s.w, 125);
    EXPECT_EQ(s.b->R, 188);
    EXPECT_EQ(s.b->G, 30);
    // Twenty percent, 3.8 of 19, is below the second threshold of 30 %.
    s.b->EP_ENEGY = 19 * 0.2f;
    gametest::frames(*s.w, 125);
    EXPECT_EQ(s.b->R, 233);
    EXPECT_EQ(s.b->G, 11);
    EXPECT_FALSE(red.sequenceRunning("Paten1"));
    EXPECT_FALSE(red.sequenceRunning("Paten2"));
}

TEST(EnemyRed, FallFromFullToTwentyPercentTurnsDeepRedWithinOneTest) {
    Skirmish s("combat_red_fall");
    s.stopFiring();
    auto& red = s.w->createObject("RED").addComponent<EP_RED>();
    red.EPE = s.b;
    gametest::frames(*s.w, 2);
    // The energy drops past both thresholds at once, and the deep red must come in the same time
    // as a single stage takes.
    s.b->EP_ENEGY = 19 * 0.2f;
    gametest::frames(*s.w, 125);
    EXPECT_EQ(s.b->R, 233);
}

TEST(EffectHelpers, TimedHideRestartsItsWaitOnReactivation) {
    auto w = gametest::makeWorld("combat_destroy");
    eng::SceneObject& fx = w->createObject("FX");
    fx.addComponent<DESTROY>().DESTROY_COUNT = 0.5f;
    gametest::frames(*w, 18);  // 0.3 s
    fx.setActive(false);
    fx.setActive(true);
    // By now 0.7 s have passed since the start, more than the wait of 0.5 s. The effect is still
    // on only because its wait began again; eight more frames bring the new wait to about 0.53 s.
    gametest::frames(*w, 24);  // 0.4 s after the re-activation
    EXPECT_TRUE(fx.activeSelf());
    gametest::frames(*w, 8);
    EXPECT_FALSE(fx.activeSelf());
}

TEST(EffectHelpers, ExplosionChainActivatesSixEffectsOverOnePointFourSeconds) {
    auto w = gametest::makeWorld("combat_boom");
    eng::SceneObject& root = w->createObject("BOOM_ROOT");
    // The root stays off until all six slots are filled, so the chain cannot start on empty ones.
    root.setActive(false);
    auto& boom = root.addComponent<BOOM>();
    std::vector<eng::SceneObject*> fx;
    for (auto* slot : {&boom.bom1, &boom.bom2, &boom.bom3, &boom.bom4, &boom.bom5, &boom.bom6}) {
        fx.push_back(&w->createObject("FX", &root));
        // The effects begin switched off, so that counting the active ones counts those the chain
        // has reached.
        fx.back()->setActive(false);
        slot->reset(fx.back());
    }
    root.setActive(true);
    auto activeCount = [&] { return std::count_if(fx.begin(), fx.end(), [](auto* o) { return o->activeSelf(); }); };
    auto runUntil = [&](double t) {
        while (w->time().time < t - 1e-6) w->frame(0.01f);
    };
    // Checked half-way between the due times 0.4, 0.6, ... 1.4.
    runUntil(0.3);
    EXPECT_EQ(activeCount(), 0);
    for (int i = 1; i <= 6; ++i) {
        runUntil(0.3 + 0.2 * i);
        EXPECT_EQ(activeCount(), i) << "at " << w->time().time;
    }
}
