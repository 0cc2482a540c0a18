/*
 * Checks the extra behaviours of player bullets and launchers in a small range scene: bouncing,
 * splitting, removal at the edges and by a remover volume, and a launcher that switches its bullet
 * on and off. Each case loads a fresh world, so energy, positions and switched objects do not
 * carry over. Contacts are made either by letting a shot fly or by moving a volume onto it for a
 * few frames. The cycle tests run to given world times instead of counting frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/data_manager.h"
#include "enemies/ep_energy.h"
#include "tests/game_world.h"
#include "tests/weapons/shot_clock.h"
#include "weapons/pp_missle.h"
#include "weapons/pp_missle_pool.h"

namespace {

// The second range: a target at z = 5, a remover volume in front of a waiting
// pool launcher at x = 10, a switched launcher at x = -10 (off until a test
// switches it on), "EP_START" at z = 15 and "EP_END" at z = -15.
struct Range2 {
    std::unique_ptr<eng::World> w;
    explicit Range2(const std::string& name) : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow("COMBAT2_RANGE"));
    }
    // Walks the whole scene and keeps the first match, which also finds objects that are still
    // switched off, such as the launchers. The name has to exist, since the result is dereferenced
    // at the end.
    eng::SceneObject& object(const char* name) {
        eng::SceneObject* o = nullptr;
        w->forEachObject([&](eng::SceneObject& x) { if (!o && x.name() == name) o = &x; });
        return *o;
    }
    EP_ENERGY& target() { return *object("TARGET").getComponent<EP_ENERGY>(); }
    eng::SceneObject& shot(const char* tmpl, eng::Vec3 at, eng::Vec3 euler = {0, 0, 0}) {
        return w->spawn(*w->findTemplate(tmpl), at, eng::quatFromEuler(euler));
    }
    // Puts a volume over the object for a few steps, then takes it home again.
    void touch(const char* volume, const eng::SceneObject& o) {
        eng::SceneObject& v = object(volume);
        const eng::Vec3 home = v.transform().position();
        v.transform().setPosition(o.transform().position());
        gametest::frames(*w, 3);
        // Going home and running three more frames ends the contact, so that the next touch of the
        // same object counts as a new entry.
        v.transform().setPosition(home);
        gametest::frames(*w, 3);
    }
    // Takes a world time, not a duration, and runs no frame if that time has passed. The small
    // slack keeps rounding in the summed 0.01 s steps from adding one frame too many.
    void runUntil(double t) {
        while (w->time().time < t - 1e-6) w->frame(0.01f);
    }
};

float yawOf(const eng::SceneObject& o) { return o.transform().eulerAngles().y; }

}  // namespace

TEST(BulletAddOns, ZigzagBouncesBetweenPlusAndMinusFortyFiveAtEachEndVolume) {
    struct Case {
        const char* what;
        eng::Vec3 start;  // pitch, yaw, roll
        float firstYaw;
        bool firstRight;
    };
    // The first bounce goes to 45 unless the shot is already turned right, which sends it to 315.
    // Pitch and roll have no say in this.
    const Case cases[] = {
        {"straight", {0, 0, 0}, 45, false},
        {"turned left", {0, 315, 0}, 45, false},
        {"turned right", {0, 45, 0}, 315, true},
        {"pitched", {20, 0, 0}, 45, false},
        {"banked one way", {0, 0, 20}, 45, false},
        {"banked the other way", {0, 0, 340}, 45, false},
        {"banked the other way, turned right", {0, 45, 340}, 315, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        Range2 r("combat2_zigzag_" + std::to_string(n++));
        gametest::frames(*r.w, 1);
        eng::SceneObject& shot = r.shot("COMBAT2_SHOT_ZIGZAG", {25, 0, -5}, c.start);
        auto* zig = shot.getComponent<PP_MISSLE_04>();
        const float other = c.firstYaw == 45 ? 315 : 45;
        // Each bounce swaps sides: a shot starting at 45 goes to 315, 45 and 315, with
        // RIGHT_TURN_ON true, false and true.
        const float expected[] = {c.firstYaw, other, c.firstYaw};
        for (int bounce = 0; bounce < 3; ++bounce) {
            r.touch("EP_END", shot);
            const eng::Vec3 e = shot.transform().eulerAngles();
            EXPECT_NEAR(e.y, expected[bounce], 1e-3f) << c.what << ", bounce " << bounce + 1;
            EXPECT_NEAR(e.x, 0, 1e-3f) << c.what << ": the bounce flies level";
            EXPECT_NEAR(e.z, c.start.z, 1e-3f) << c.what << ": the roll is kept";
            EXPECT_EQ(zig->RIGHT_TURN_ON, expected[bounce] == 315) << c.what << ", bounce " << bounce + 1;
        }
        EXPECT_TRUE(shot.activeSelf()) << c.what;
    }
}

TEST(BulletAddOns, ZigzagIgnoresEverythingButTheEndVolume) {
    Range2 r("combat2_zigzag_only_end");
    gametest::frames(*r.w, 1);
    // A yaw of 30 is neither 45 nor 315, so any bounce would show.
    eng::SceneObject& shot = r.shot("COMBAT2_SHOT_ZIGZAG", {25, 0, -5}, {0, 30, 0});
    r.touch("EP_START", shot);
    r.touch("TARGET", shot);
    EXPECT_NEAR(yawOf(shot), 30, 1e-3f);
    EXPECT_FALSE(shot.getComponent<PP_MISSLE_04>()->RIGHT_TURN_ON);
}

TEST(BulletAddOns, SecondMissileIsReleasedAtTheHitPoint) {
    Range2 r("combat2_split");
    gametest::frames(*r.w, 1);
    eng::SceneObject& shot = r.shot("COMBAT2_SHOT_SPLIT", {0, 0, 0});
    auto* bullet = shot.getComponent<PP_MISSLE>();
    bullet->SPEED = 10, bullet->DAMAGE = 4;
    auto* split = shot.getComponent<PP_MISSLE_008>();
    // Kept from before the hit, because the hit takes the second missile out of the shot's
    // children.
    const eng::Ref<eng::SceneObject> second = split->SECOND_MISSLE;
    ASSERT_TRUE(second);
    ASSERT_EQ(second->parent(), &shot);
    auto flyUntilHit = [&] {
        // The shot switches itself off on a hit, which ends the loop; the 120 frames only bound a
        // miss. At speed 10 the target at z = 5 is about half a second away.
        for (int i = 0; i < 120 && shot.activeSelf(); ++i) r.w->frame(gametest::kFrame);
    };
    flyUntilHit();
    ASSERT_FALSE(shot.activeSelf()) << "the bullet never reached the target";
    EXPECT_NEAR(r.target().EP_ENEGY, 19 - 4, 1e-4f);
    EXPECT_TRUE(second->activeSelf()) << "no second missile after the hit";
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_NEAR(glm::distance(second->transform().position(), shot.transform().position()), 0, 1e-4f);
    // Shows that the meeting point is near the target and not at the muzzle, where both objects
    // started.
    EXPECT_GT(shot.transform().position().z, 3.5f);

    // The same copy fired again re-places the same second missile at its new hit.
    second->transform().setPosition({0, 50, 0});
    shot.transform().setPosition({0, 0, -2});
    shot.setActive(true);
    flyUntilHit();
    ASSERT_FALSE(shot.activeSelf());
    // Two hits of 4 have now come off the starting 19, leaving 11.
    EXPECT_NEAR(r.target().EP_ENEGY, 19 - 8, 1e-4f);
    EXPECT_EQ(split->SECOND_MISSLE.get(), second.get());
    EXPECT_NEAR(glm::distance(second->transform().position(), shot.transform().position()), 0, 1e-4f);
}

TEST(BulletAddOns, SecondMissileCarrierIsRemovedAtEitherEdgeEvenWhenItSurvivesHits) {
    for (const char* edge : {"EP_START", "EP_END"}) {
        Range2 r(std::string("combat2_split_edge_") + edge);
        gametest::frames(*r.w, 1);
        eng::SceneObject& shot = r.shot("COMBAT2_SHOT_SPLIT", {25, 0, -5});
        // With this flag a bullet outlives its hits, yet the carrier still has to go at either
        // edge.
        shot.getComponent<PP_MISSLE>()->DESTROY_NO = true;
        const eng::Ref<eng::SceneObject> second = shot.getComponent<PP_MISSLE_008>()->SECOND_MISSLE;
        r.touch(edge, shot);
        EXPECT_FALSE(shot.activeSelf()) << edge;
        // At x = 25 the shot is clear of the target, so nothing has released the second missile
        // and it stays a child that is switched off.
        EXPECT_FALSE(second->activeSelf()) << edge << ": no second missile without a hit";
        EXPECT_EQ(second->parent(), &shot) << edge;
    }
}

TEST(Bullet, EndVolumeTakesNoEnemyEnergyAndShowsNoHit) {
    for (bool destroyNo : {false, true}) {
        Range2 r(std::string("combat2_bullet_end_") + (destroyNo ? "kept" : "removed"));
        gametest::frames(*r.w, 1);
        const float energy = r.target().EP_ENEGY;
        // Backwards from behind the target, through "EP_END".
        eng::SceneObject& shot = r.shot("COMBAT_SHOT_P", {0, 0, -12}, {0, 180, 0});
        auto* b = shot.getComponent<PP_MISSLE_P>();
        b->SPEED = 10, b->DAMAGE = 4, b->DESTROY_NO = destroyNo;
        gametest::frames(*r.w, 40);
        // The end volume removes a plain bullet unless DESTROY_NO is set; in that case it flies on
        // through.
        EXPECT_EQ(shot.activeSelf(), destroyNo);
        EXPECT_LT(shot.transform().position().z, -14) << "it reached the volume";
        EXPECT_FLOAT_EQ(r.target().EP_ENEGY, energy);
        EXPECT_FALSE(b->HIT->activeSelf());
    }
}

TEST(BulletRemover, SwitchesOffBulletsEnteringItSoTheirSlotFiresAgainEarly) {
    Range2 r("combat2_remover_pool");
    auto& pool = *r.object("REMOVER_MUZZLE").getComponent<PP_MISSLE_POOL>();
    pool.object().setActive(true);
    ShotClock clock;
    for (int i = 0; i < 120; ++i) {
        r.w->frame(gametest::kFrame);
        // With a single copy in the pool, a new shot can only come once the last bullet is off
        // again, so the time between shots shows when the remover acted.
        ASSERT_EQ(pool.pool().size(), 1u);
        clock.observe(pool, r.w->time().time);
    }
    const std::vector<double>& shots = clock.shots;
    const float furthest = clock.furthest;
    // The volume's near face is 1.9 ahead of the muzzle: about 0.32 s of flight at speed 5.
    ASSERT_GE(shots.size(), 3u);
    EXPECT_NEAR(shots[1] - shots[0], 0.32, 0.05);
    EXPECT_LT(furthest, 2.1f) << "a bullet passed the remover";
}

TEST(BulletRemover, LeavesEverythingButPlayerBulletsAlone) {
    struct Case {
        const char* tag;
        bool staysOn;
    };
    // The tag decides alone: the four visitors have the same collider and the same place inside
    // the remover.
    const Case cases[] = {{"PP_MISSLE", false}, {"EP_MISSLE", true}, {"ENEMY_PLANE", true}, {"Player", true}};
    int n = 0;
    for (const Case& c : cases) {
        Range2 r("combat2_remover_tag_" + std::to_string(n++));
        gametest::frames(*r.w, 1);
        eng::SceneObject& o = r.w->createObject("VISITOR");
        // Tag and place are set before the first frame with the collider, so the remover meets the
        // visitor already complete.
        o.setTag(c.tag);
        o.transform().setPosition(r.object("REMOVER").transform().position());
        o.addComponent<eng::Collider>().size = {0.2f, 0.2f, 0.2f};
        gametest::frames(*r.w, 3);
        EXPECT_EQ(o.activeSelf(), c.staysOn) << c.tag;
    }
}

namespace {

// The switched launcher's bullet is on between PATEN_WAIT_1 (0.3) and
// PATEN_WAIT_1 + Shotinterval (0.5) of each 0.5 s run after `from`; sampled
// in the middle of each phase.
void expectCycleFrom(Range2& r, double from, const char* what) {
    const eng::SceneObject& beam = r.object("BEAM");
    // Times must rise, as the run cannot go back. 0.65 and 0.9 are 0.15 and 0.4 into the second
    // run, and 1.15 is 0.15 into the third.
    const std::pair<double, bool> samples[] = {{0.15, false}, {0.4, true}, {0.65, false}, {0.9, true}, {1.15, false}};
    for (auto [at, on] : samples) {
        r.runUntil(from + at);
        EXPECT_EQ(beam.activeInHierarchy(), on) << what << ", " << at << " s into the cycle";
    }
}

}  // namespace

TEST(SwitchedLauncher, SwitchesItsBulletOnAndOffInACycleWithLevelScaledDamage) {
    Range2 r("combat2_hide_cycle");
    // Set before the launcher is switched on, because the damage is scaled by this level when it
    // starts.
    DataManager::instance->nowPlayer.PP03_LV = 2;
    r.object("HIDE_GUN").setActive(true);
    expectCycleFrom(r, 0, "first cycle");
    const auto* beam = r.object("BEAM").getComponent<PP_MISSLE>();
    const float g = 12.5f / 11.5f;
    // Each level multiplies by 12.5 / 11.5 = 1.087, so level 2 turns 10 into about 11.81.
    EXPECT_NEAR(beam->DAMAGE, 10 * g * g, 1e-4f);
    EXPECT_FLOAT_EQ(beam->SPEED, 7);
}

TEST(SwitchedLauncher, CycleStartsOverWhenItsObjectIsSwitchedOffAndOnAgain) {
    struct Case {
        const char* what;
        double cutAt;
    };
    // Cut during the off phase (its remaining wait must not carry over) and during the on phase.
    const Case cases[] = {{"cut while off", 0.2}, {"cut while on", 0.42}};
    int n = 0;
    for (const Case& c : cases) {
        Range2 r("combat2_hide_restart_" + std::to_string(n++));
        DataManager::instance->nowPlayer.PP03_LV = 2;
        eng::SceneObject& gun = r.object("HIDE_GUN");
        gun.setActive(true);
        r.runUntil(c.cutAt);
        // Read after the first start has scaled it. Scaling again on the restart would raise about
        // 11.81 to 13.96 and fail the last check.
        const float damage = r.object("BEAM").getComponent<PP_MISSLE>()->DAMAGE;
        gun.setActive(false);
        r.runUntil(2);
        EXPECT_FALSE(r.object("BEAM").activeInHierarchy()) << c.what;
        gun.setActive(true);
        // The cycle is timed from the moment of switching on again, not from the start of the
        // world.
        expectCycleFrom(r, r.w->time().time, c.what);
        EXPECT_FLOAT_EQ(r.object("BEAM").getComponent<PP_MISSLE>()->DAMAGE, damage) << c.what << ": scaled once";
    }
}
