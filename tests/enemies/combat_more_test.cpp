/*
 * Loads an arena scene afresh for each case and checks targets that only flash, an explosion
 * replay driven by scripted input, projectiles that overwrite a target's energy, and a launcher
 * that switches its weapon on and off. Arena owns the world, finds scene objects by name and
 * spawns shots from templates. The contact tests run one frame first, then place a shot at or near
 * its target or move a volume onto it, and run a few more frames for the contact to take effect.
 * The launcher tests step to exact times instead.
 */
#include <gtest/gtest.h>

#include <array>

#include "data/ep_lv_manager.h"
#include "enemies/ep_energy.h"
#include "enemies/ep_missle.h"
#include "tests/game_world.h"

namespace {

// The arena: a flash-only target with six bodies (HELPER) and one with its
// main body only (HELPER_SOLO), an ordinary target sharing their material,
// a switched enemy launcher, an explosion replay with and without its
// effects, and the two play-area volumes far out.
struct Arena {
    std::unique_ptr<eng::World> w;
    // Shared with the world, so a test can still add events after the scene is loaded.
    std::shared_ptr<eng::ScriptedInput> input = std::make_shared<eng::ScriptedInput>();
    explicit Arena(const std::string& name) : w(gametest::makeWorld(name)) {
        w->setInputSource(input);
        // An ASSERT cannot be used in a constructor because it returns a value-less result from
        // the function, so a failed load is reported with EXPECT.
        EXPECT_TRUE(w->loadSceneNow("COMBAT2_ARENA"));
    }
    // The name must belong to an object in the scene, as the result is dereferenced. If several
    // share the name, the first one visited is returned.
    eng::SceneObject& object(const char* name) {
        eng::SceneObject* o = nullptr;
        w->forEachObject([&](eng::SceneObject& x) { if (!o && x.name() == name) o = &x; });
        return *o;
    }
    eng::Renderer& renderer(const char* name) { return *object(name).getComponent<eng::Renderer>(); }
    // A flash is written to a body's own material, while a body that was never flashed still shows
    // the shared one. Reading whichever is in use gives the colour on screen.
    eng::Color emission(const char* name) {
        eng::Renderer& r = renderer(name);
        return r.hasOwnMaterial() ? r.material().emissionColor : r.sharedMaterial()->emissionColor;
    }
    eng::SceneObject& shotAt(const char* tmpl, eng::Vec3 p) {
        return w->spawn(*w->findTemplate(tmpl), p, eng::Quat{1, 0, 0, 0});
    }
    // Takes an absolute game time and runs no frame if that has passed. The margin of 1e-6 keeps
    // rounding in the summed 0.01 s steps from adding one step too many.
    void runUntil(double t) {
        while (w->time().time < t - 1e-6) w->frame(0.01f);
    }
};

const eng::Color kDark{0, 0, 0, 1};
const eng::Color kMainFlash{111.f / 255, 44.f / 255, 0, 1};
const eng::Color kExtraFlash{1, 44.f / 255, 0, 1};

}  // namespace

TEST(FlashOnlyTarget, PlayerBulletFlashesEveryUsedBodyAndReturnsToDark) {
    Arena a("combat2_assistant_flash");
    gametest::frames(*a.w, 1);
    // Spawned right on the target, so the contact does not depend on the bullet's flight.
    a.shotAt("COMBAT_SHOT_P", a.object("HELPER").transform().position());
    gametest::frames(*a.w, 3);
    EXPECT_EQ(a.emission("M0"), kMainFlash);
    for (const char* body : {"M1", "M2_SKIN", "M3", "M4"}) EXPECT_EQ(a.emission(body), kExtraFlash) << body;
    EXPECT_FALSE(a.renderer("M5").hasOwnMaterial()) << "monster_5 is not used";
    EXPECT_EQ(a.emission("M5"), kDark);
    EXPECT_EQ(a.emission("BODY"), kDark) << "a target sharing the material stays dark";
    gametest::frames(*a.w, 12);  // 0.2 s
    for (const char* body : {"M0", "M1", "M2_SKIN", "M3", "M4"}) EXPECT_EQ(a.emission(body), kDark) << body;
    EXPECT_TRUE(a.object("HELPER").activeSelf()) << "a flash-only target never dies";
}

TEST(FlashOnlyTarget, FlashesOnPlayerBulletsOnlyAndNeedsOnlyItsMainBody) {
    struct Case {
        const char* target;
        const char* shot;
        const char* body;
        bool flashes;
    };
    // An enemy shot must leave the full target dark, and a player bullet must flash the one that
    // has nothing but its main body.
    const Case cases[] = {
        {"HELPER", "COMBAT_EP_SHOT", "M0", false},
        {"HELPER_SOLO", "COMBAT_SHOT_P", "SOLO", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        Arena a("combat2_assistant_case_" + std::to_string(n++));
        gametest::frames(*a.w, 1);
        a.shotAt(c.shot, a.object(c.target).transform().position());
        gametest::frames(*a.w, 3);
        EXPECT_EQ(a.emission(c.body), c.flashes ? kMainFlash : kDark) << c.target << " hit by " << c.shot;
    }
}

TEST(ExplosionReplay, FirePressClearsAndReplaysTheThreeEffectsAndTheSound) {
    Arena a("combat2_aerial");
    using K = eng::InputEvent::Kind;
    // The first argument is the frame on which the event arrives. The runs below add up to match:
    // 89 quiet frames, the 90th with Space, 29 more that include its release, and the 120th with
    // the pointer.
    a.input->add(90, {K::KeyDown, {0, 0}, eng::Key::Space});
    a.input->add(95, {K::KeyUp, {0, 0}, eng::Key::Space});
    a.input->add(120, {K::PointerDown, {10, 10}});
    a.input->add(125, {K::PointerUp, {10, 10}});
    auto* video = a.object("VIDEO").getComponent<eng::ParticleSystem>();
    auto* trails = a.object("TRAILS").getComponent<eng::ParticleSystem>();
    auto* sparks = a.object("SPARKS").getComponent<eng::ParticleSystem>();
    auto* bang = a.object("BANG").getComponent<eng::AudioSource>();
    auto counts = [&] {
        return std::array<size_t, 3>{video->particles().size(), trails->particles().size(), sparks->particles().size()};
    };
    // Particles per effect after a single burst. A replay that kept the old particles would show
    // twice as many: 10, 6 and 8.
    const std::array<size_t, 3> oneBurst{5, 3, 4};
    gametest::frames(*a.w, 89);  // the effects played once on awake and have stopped emitting
    EXPECT_EQ(counts(), oneBurst);
    EXPECT_FALSE(video->isPlaying());
    // The effects play by themselves on awake, but the sound waits for a press.
    EXPECT_EQ(bang->playCount(), 0u);
    gametest::frames(*a.w, 1);  // Space goes down
    EXPECT_EQ(counts(), oneBurst) << "the old particles were not cleared";
    EXPECT_TRUE(video->isPlaying() && trails->isPlaying() && sparks->isPlaying());
    EXPECT_EQ(bang->playCount(), 1u);
    gametest::frames(*a.w, 29);  // held, released, nothing new
    EXPECT_EQ(bang->playCount(), 1u);
    gametest::frames(*a.w, 1);  // the pointer goes down
    EXPECT_EQ(bang->playCount(), 2u);
    EXPECT_EQ(counts(), oneBurst);
}

TEST(EnergyProjectile, SetsTheTouchedTargetsEnergyToItsPoint) {
    struct Case {
        const char* what;
        float point;
        bool destroyNo, oldTarget;
        bool projectileOn, targetAlive;
    };
    const Case cases[] = {
        {"raises a target's energy", 500, false, false, false, true},
        {"kept projectile", 3, true, false, true, true},
        {"zero on a target past its minimum life kills at that contact", 0, false, true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        Arena a("combat2_life_" + std::to_string(n++));
        gametest::frames(*a.w, 1);
        // The reference turns null when the target is destroyed, which is how its death is seen
        // below.
        eng::Ref<EP_ENERGY> target = a.object("TARGET").getComponent<EP_ENERGY>();
        // Five seconds put the target past the minimum life during which a contact cannot kill it.
        if (c.oldTarget) target->LIFE_TIME = 5;
        const eng::Vec3 at = target->transform().position();
        eng::SceneObject& shot = a.shotAt("COMBAT2_LIFE_SHOT", at - eng::Vec3(0, 0, 0.5f));
        eng::SceneObject& tip = *shot.findChild("TIP");
        auto* life = tip.getComponent<EP_MISSLE_LIFE>();
        // Set before the next frame, so the contact already finds this case's values.
        life->EP_ENEGY_POINT = c.point, life->DESTROY_NO = c.destroyNo;
        // Taken before the contact, because the hit effect is detached from the projectile and
        // could no longer be found among its children.
        const eng::Ref<eng::SceneObject> hit = life->HIT;
        gametest::frames(*a.w, 3);
        EXPECT_EQ(shot.activeSelf(), c.projectileOn) << c.what;
        EXPECT_EQ(target != nullptr, c.targetAlive) << c.what;
        if (target) {
            // The point replaces the energy and is not subtracted from it, so 500 raises the
            // target's energy.
            EXPECT_FLOAT_EQ(target->EP_ENEGY, c.point) << c.what;
        }
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit->activeSelf()) << c.what;
        EXPECT_EQ(hit->parent(), nullptr) << c.what;
        EXPECT_NEAR(glm::distance(hit->transform().position(), tip.transform().position()), 0, 1e-4f) << c.what;
    }
}

TEST(EnergyProjectile, IsSwitchedOffAtEitherEdgeUnlessKept) {
    struct Case {
        const char* edge;
        bool destroyNo;
    };
    const Case cases[] = {{"EP_START", false}, {"EP_END", false}, {"EP_END", true}};
    int n = 0;
    for (const Case& c : cases) {
        Arena a("combat2_life_edge_" + std::to_string(n++));
        gametest::frames(*a.w, 1);
        eng::SceneObject& shot = a.shotAt("COMBAT2_LIFE_SHOT", {30, 0, 0});
        eng::SceneObject& tip = *shot.findChild("TIP");
        tip.getComponent<EP_MISSLE_LIFE>()->DESTROY_NO = c.destroyNo;
        // The edge volume is brought to the projectile's tip, so the test needs no flight across
        // the play area.
        a.object(c.edge).transform().setPosition(tip.transform().position());
        gametest::frames(*a.w, 3);
        // The expected state is the flag itself: a kept projectile stays on, any other is switched
        // off.
        EXPECT_EQ(shot.activeSelf(), c.destroyNo) << c.edge;
        EXPECT_FALSE(shot.findChild("LIFE_HIT")->activeSelf()) << c.edge << ": no hit at an edge";
    }
}

namespace {

// The switched enemy launcher's weapon is on between PATEN_WAIT_1 (0.3) and
// PATEN_WAIT_1 + Shotinterval (0.5) of each 0.5 s run after `from`.
void expectWeaponCycleFrom(Arena& a, double from, const char* what) {
    const eng::SceneObject& weapon = a.object("WEAPON");
    // Each sample lies at least 0.1 s from the nearest switch, so a step of 0.01 s either way does
    // not matter. With switches at 0.3, 0.5, 0.8 and 1.0, the time 0.65 falls in the second wait
    // and 0.9 in the second period with the weapon on.
    const std::pair<double, bool> samples[] = {{0.15, false}, {0.4, true}, {0.65, false}, {0.9, true}, {1.15, false}};
    for (auto [at, on] : samples) {
        a.runUntil(from + at);
        EXPECT_EQ(weapon.activeInHierarchy(), on) << what << ", " << at << " s into the cycle";
    }
}

}  // namespace

TEST(SwitchedEnemyLauncher, ScalesItsWeaponToTheDifficultyAndSwitchesItInACycle) {
    Arena a("combat2_ep_hide_cycle");
    // Both levels are set before the first frame, because the launcher works out its damage and
    // speed from them when it starts.
    EP_LV_MANAGER::instance->EP_MISSLE_PLUS = 13;
    EP_LV_MANAGER::instance->EP_MISSLE_SPEED_PLUS = 13;
    expectWeaponCycleFrom(a, 0, "first cycle");
    const auto* gun = a.object("EP_GUN").getComponent<EP_MISSLE_0_HIDE>();
    const auto* weapon = a.object("WEAPON").getComponent<EP_MISSLE>();
    EXPECT_NEAR(gun->missle_DAMAGE, 21.85f, 1e-4f);      // 10 x 0.95 x 2.3
    EXPECT_NEAR(gun->missle_SPEED, 30.855f, 1e-3f);      // 33 x 0.85 x 1.1
    // The launcher hands its scaled values on to the weapon it switches.
    EXPECT_FLOAT_EQ(weapon->DAMAGE, gun->missle_DAMAGE);
    EXPECT_FLOAT_EQ(weapon->SPEED, gun->missle_SPEED);
}

TEST(SwitchedEnemyLauncher, CycleStartsOverWhenItsObjectIsSwitchedOffAndOnAgain) {
    // With the weapon on from 0.3 to 0.5, the first cut falls into the wait and the second into
    // the time it is on.
    const std::pair<const char*, double> cases[] = {{"cut while off", 0.2}, {"cut while on", 0.42}};
    int n = 0;
    for (auto [what, cutAt] : cases) {
        Arena a("combat2_ep_hide_restart_" + std::to_string(n++));
        eng::SceneObject& gun = a.object("EP_GUN");
        a.runUntil(cutAt);
        // Read after the launcher has started, so it is already scaled. Scaling again on
        // re-activation would change it.
        const float damage = gun.getComponent<EP_MISSLE_0_HIDE>()->missle_DAMAGE;
        gun.setActive(false);
        a.runUntil(2);
        gun.setActive(true);
        // Counted from the moment of switching on, so the full wait of 0.3 s must pass again even
        // where the cut came with the weapon on.
        expectWeaponCycleFrom(a, a.w->time().time, what);
        EXPECT_FLOAT_EQ(gun.getComponent<EP_MISSLE_0_HIDE>()->missle_DAMAGE, damage) << what << ": scaled once";
    }
}
