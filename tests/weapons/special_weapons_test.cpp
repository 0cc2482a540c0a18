// The homing missile, the blinking group and hide, the beam multiplier, the
// hard-difficulty boost and the banking roll, on objects built in code.
#include <gtest/gtest.h>

#include <cmath>

#include "data/data_manager.h"
#include "tests/object_bench.h"
#include "weapons/pp_missle.h"
#include "weapons/pp_missle_pool.h"
#include "weapons/pp_rotate.h"
#include "weapons/special_weapons.h"

namespace {

constexpr float kDt = gametest::kFrame;

struct Bench : gametest::ObjectBench {
    using ObjectBench::ObjectBench;
    // The base class's box is hidden by this one, so the call inside has to name ObjectBench.
    eng::SceneObject& box(const char* name, eng::Vec3 at, float size, const char* tag) {
        return ObjectBench::box(name, at, {size, size, size}, tag);
    }
    // Creates the DataManager on first use, so a test that never calls this runs without one. The
    // instance has to be set by the time setActive returns, because it is read right after.
    data::PlayerData& record() {
        if (!DataManager::instance) {
            eng::SceneObject& d = make("DATA");
            d.addComponent<DataManager>();
            d.setActive(true);
        }
        return DataManager::instance->nowPlayer;
    }
};

// Euler angles read back between 0 and 360, so a roll of -70 appears as 290 in the checks below.
float roll(const eng::Transform& t) { return t.eulerAngles().z; }

}  // namespace

TEST(HomingMissile, LocksTheFirstOfTwoAndForgetsItWhenFiredAgain) {
    Bench b("homing");
    eng::SceneObject& first = b.box("FIRST", {3, 0, 5}, 1, "ENEMY_PLANE");
    eng::SceneObject& second = b.box("SECOND", {-3, 0, 5}, 1, "ENEMY_PLANE");
    // At size 20 the missile's own box already covers both enemies, so it can find them without
    // moving.
    eng::SceneObject& missile = b.box("MISSILE", {0, 0, 0}, 20, "PP_MISSLE");
    auto& guide = missile.addComponent<GUIDED_MISSLE_0>();
    // With no speed the missile stays at the origin, and the direction to the first enemy remains
    // (3, 0, 5) while it turns.
    guide.enemyMoveSpeed = 0;
    eng::SceneObject& head = b.make("HEAD", {0, 0, 0});
    head.addComponent<LOOKAT>().GUIDE = guide;
    for (auto* x : {&first, &second, &missile, &head}) x->setActive(true);
    b.run(0.1f);
    ASSERT_TRUE(guide.target);
    EXPECT_EQ(&guide.target->object(), &first);
    EXPECT_TRUE(guide.ON);
    // The dot product of two unit vectors is the cosine of the angle between them: 0.9999 allows
    // about 0.8 degrees, and the 0.999 used for the missile about 2.6.
    EXPECT_GT(glm::dot(head.transform().forward(), glm::normalize(eng::Vec3{3, 0, 5})), 0.9999f);
    b.run(1);
    EXPECT_GT(glm::dot(missile.transform().forward(), glm::normalize(eng::Vec3{3, 0, 5})), 0.999f) << "turned to it";

    // Re-fired from a pool where only the second is in reach.
    missile.setActive(false);
    // Moved and straightened while switched off, so the next activation begins at the new place
    // with no turn left over from the first flight.
    missile.transform().setPosition({-3, 0, 0});
    missile.transform().setRotation({1, 0, 0, 0});
    first.transform().setPosition({300, 0, 5});
    missile.setActive(true);
    // Checked before any frame runs, so it is the activation itself that drops the old target and
    // not a later search.
    EXPECT_FALSE(guide.target) << "a fresh activation searches afresh";
    b.run(0.1f);
    ASSERT_TRUE(guide.target);
    EXPECT_EQ(&guide.target->object(), &second);

    // Its enemy gone, it flies straight on at its speed.
    guide.enemyMoveSpeed = 10;
    b.w->destroy(second);
    b.run(0.05f);
    EXPECT_FALSE(guide.target);
    // Heading and position are taken after the target is lost. Half a second at speed 10 must then
    // add exactly 5 units along that heading.
    const eng::Vec3 heading = missile.transform().forward(), from = missile.transform().position();
    b.run(0.5f);
    EXPECT_LT(glm::length(missile.transform().position() - (from + heading * 5.0f)), 1e-3f);
}

// The tripled damage has to reach both the launcher's field and the copies in its ring, in
// whatever order the two objects go live.
TEST(HardBoost, TriplesTheLauncherDamageOnHardOnlyWhicheverStartsFirst) {
    struct Case {
        const char* what;
        int difficulty;
        bool boostFirst;     // the boost's object comes before the launcher's
        bool afterLauncher;  // the boost goes live only once the launcher has started
        float damage;
    };
    const Case cases[] = {{"normal", 0, true, false, 10},
                          {"hard, boost first", 1, true, false, 30},
                          {"hard, launcher first", 1, false, false, 30},
                          {"hard, boost switched on late", 1, true, true, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b("hard_boost");
        // Written before either object is activated, so both of them start under the case's
        // difficulty.
        b.record().Stage_difficulty = c.difficulty;
        eng::SceneObject& shot = b.w->addTemplate("BOOST_SHOT");
        shot.addComponent<PP_MISSLE>();
        eng::SceneObject& gun = b.make("GUN");
        auto& launcher = gun.addComponent<PP_MISSLE_0>();
        // An interval of 100 s is far longer than the 0.7 s a case runs at most, so the ring is
        // built but its copies stay unfired.
        launcher.missle = shot, launcher.missle_DAMAGE = 10, launcher.bulletMaxCount = 2, launcher.Shotinterval = 100;
        eng::SceneObject& boost = b.make("BOOST");
        boost.addComponent<PP99_MANAGER>().P_M_0 = launcher;
        // The gun object is made first in every case; what the cases vary is the order of these
        // activations.
        if (c.boostFirst) boost.setActive(true);
        gun.setActive(true);
        // Lets the launcher start and build its copies with damage 10, so a late boost has to
        // change copies that already exist.
        if (c.afterLauncher) b.run(0.1f);
        boost.setActive(true);
        b.run(0.1f);
        EXPECT_FLOAT_EQ(launcher.missle_DAMAGE, c.damage);
        ASSERT_EQ(launcher.pool().size(), 2u);
        for (const auto& copy : launcher.pool()) EXPECT_FLOAT_EQ(copy->getComponent<PP_MISSLE>()->DAMAGE, c.damage);
        // A boost applied again on any later frame would push the damage past 30, for instance to
        // 90.
        b.run(0.5f);
        EXPECT_FLOAT_EQ(launcher.missle_DAMAGE, c.damage) << "once, not per frame";
    }
}

// The launcher writes 5 into the bullet when it starts, and the multiplier has to come after that
// to give 10. Doubling earlier would be overwritten with 5.
TEST(LineScale, MultipliesTheBeamDamageOnceAfterItsLauncherArmedIt) {
    Bench b("line_scale");
    eng::SceneObject& beam = b.make("BEAM");
    auto& line = beam.addComponent<eng::LineRenderer>();
    eng::SceneObject& bullet = b.make("BEAM_SHOT"), &side = b.make("SIDE_SHOT");
    // No launcher arms this one, so its own 3 is simply doubled to 6.
    side.addComponent<PP_MISSLE>().DAMAGE = 3;
    // The multiplier goes live before the launcher, so a plain start order would lose it.
    eng::SceneObject& scale = b.make("SCALE");
    auto& ls = scale.addComponent<LINE_SCALE>();
    ls.LINE = beam, ls.MULTY = 2, ls.wp1 = bullet.addComponent<PP_MISSLE>(), ls.wp3 = *side.getComponent<PP_MISSLE>();
    // Two pairs of position and width: at 1 the beam is 0.2 wide, at 0 it is 3. They are given
    // with the later position first, and the curve must still evaluate correctly at both ends.
    ls.SCALE_1 = 1, ls.SCALE_1_1 = 0.2f, ls.SCALE_2 = 0, ls.SCALE_2_1 = 3;
    eng::SceneObject& gun = b.make("GUN");
    auto& launcher = gun.addComponent<PP_MISSLE_0_HIDE>();
    launcher.missle = bullet, launcher.missle_DAMAGE = 5, launcher.PATEN_WAIT_1 = 0.5f, launcher.Shotinterval = 0.5f;
    // The beam's bullet is left out of this list because PP_MISSLE_0_HIDE switches it on and off
    // itself.
    for (auto* x : {&beam, &side, &scale, &gun}) x->setActive(true);
    b.run(1);
    EXPECT_FLOAT_EQ(bullet.getComponent<PP_MISSLE>()->DAMAGE, 10);
    EXPECT_FLOAT_EQ(side.getComponent<PP_MISSLE>()->DAMAGE, 6);
    ASSERT_EQ(line.widthCurve.size(), 2u);
    EXPECT_FLOAT_EQ(eng::evaluateCurve(line.widthCurve, 0), 3);
    EXPECT_FLOAT_EQ(eng::evaluateCurve(line.widthCurve, 1), 0.2f);
}

TEST(Blinkers, GroupCyclesOnAndOffAndTheHideSwitchesOffAfterEachActivation) {
    Bench b("blinkers");
    eng::SceneObject& wp1 = b.make("WP1"), &wp2 = b.make("WP2");
    eng::SceneObject& group = b.make("GROUP");
    auto& g = group.addComponent<PP_05_HIDE>();
    // On for 1 s and off for 0.5 s. The samples at 0.1 and 0.9 fall in the first on phase, 1.2 in
    // the off phase and 1.6 in the next on phase.
    g.DESTROY_COUNT = 1, g.DESTROY_COUNT2 = 0.5f, g.WP1 = wp1, g.WP3 = wp2;
    eng::SceneObject& fx = b.make("FX");
    fx.addComponent<HIDE>();
    group.setActive(true), fx.setActive(true);
    // Runs up to an absolute game time, so the calls must come in rising order. The pair says
    // whether both objects are on and whether both are off; if they disagree, both values are
    // false and either check fails.
    auto sample = [&](float at) {
        while (b.w->time().time < at) b.w->frame(kDt);
        return std::pair{wp1.activeSelf() && wp2.activeSelf(), !wp1.activeSelf() && !wp2.activeSelf()};
    };
    EXPECT_TRUE(sample(0.1f).first);
    EXPECT_TRUE(fx.activeSelf());
    EXPECT_TRUE(sample(0.9f).first);
    EXPECT_FALSE(fx.activeSelf()) << "0.2 s after its activation";
    EXPECT_TRUE(sample(1.2f).second);
    EXPECT_TRUE(sample(1.6f).first);
    fx.setActive(true);
    // The hide time is 0.2 s, so after a new activation the effect is still on at 0.15 s and off
    // at 0.25 s.
    b.run(0.15f);
    EXPECT_TRUE(fx.activeSelf());
    b.run(0.1f);
    EXPECT_FALSE(fx.activeSelf()) << "and again after the next";
}

TEST(Roll, VolumeRollsTheModelAtFiftyDegreesASecondUpToSeventyEitherWay) {
    Bench b("roll");
    // Large enough to contain both planes from the beginning, so each of them enters it on the
    // first step.
    eng::SceneObject& volume = b.box("VOLUME", {0, 0, 0}, 10, "PP_ROTATE");
    eng::SceneObject& right = b.box("RIGHT", {0, 0, 0}, 1, "Player");
    eng::SceneObject& rightModel = b.make("RIGHT_MODEL");
    auto& r = right.addComponent<PP_ROTATE>();
    r.rotationSpeed = 10, r.PP = rightModel.transform();
    eng::SceneObject& left = b.box("LEFT", {0, 0, 0}, 1, "Player");
    eng::SceneObject& leftModel = b.make("LEFT_MODEL");
    auto& l = left.addComponent<PP_ROTATE1>();
    l.rotationSpeed = 10, l.PP = leftModel.transform();
    for (auto* x : {&volume, &right, &rightModel, &left, &leftModel}) x->setActive(true);
    b.run(0.05f);  // the first step delivers the entry
    EXPECT_TRUE(r.ON);
    // Sampled after the entry, so the second measured below contains only full rolling frames.
    const float start = roll(rightModel.transform());
    b.run(1);
    EXPECT_NEAR(roll(rightModel.transform()) - start, 50, 1);
    EXPECT_NEAR(360 - roll(leftModel.transform()), roll(rightModel.transform()), 1e-2f) << "the same steps the other way";
    // Three seconds at 50 degrees a second would make about 150 without the limit.
    b.run(2);
    EXPECT_GE(roll(rightModel.transform()), 70);
    // The limit is tested before a step is taken, so the roll may pass 70 by less than one frame's
    // step. On the left model the same bound lies below 290.
    EXPECT_LT(roll(rightModel.transform()), 70 + 50 * kDt + 1e-3f);
    EXPECT_LT(roll(leftModel.transform()), 290);
    EXPECT_GT(roll(leftModel.transform()), 290 - 50 * kDt - 1e-3f);
    // Moving the volume away ends the contact for both planes at once.
    volume.transform().setPosition({0, 0, 100});
    b.run(0.1f);
    EXPECT_FALSE(r.ON);
    EXPECT_FALSE(l.ON);
    EXPECT_GE(roll(rightModel.transform()), 70) << "the roll is not undone on leaving";
}

TEST(Roll, BankFollowsTheSidewaysSpeedUpToFortyAndLevelsWhenStill) {
    Bench b("bank");
    eng::SceneObject& a = b.make("a"), &bb = b.make("b");
    eng::SceneObject& plane = b.make("PLANE");
    auto& r = plane.addComponent<PP_ROTATE2>();
    r.rotationSpeed = 20, r.PP = plane.transform();
    // Starts tilted, so the check after the first frame proves that the plane was levelled and not
    // merely never rolled.
    plane.transform().setEulerAngles({0, 0, 30});
    for (auto* x : {&a, &bb, &plane}) x->setActive(true);
    b.w->frame(kDt);
    // Folds the angle into -180 to 180, so a roll of 359.999 counts as -0.001 and passes as level.
    EXPECT_NEAR(std::fmod(roll(plane.transform()) + 180, 360) - 180, 0, 1e-3f) << "still: level at once";
    // Moves the plane by hand, vx * kDt each frame, so that its change of position amounts to a
    // sideways speed of vx.
    auto fly = [&](float vx, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            plane.transform().setPosition(plane.transform().position() + eng::Vec3{vx * kDt, 0, 0});
            b.w->frame(kDt);
        }
    };
    fly(-10, 2);  // toward -x: banks positive
    EXPECT_GE(roll(plane.transform()), 40);
    // A frame turns the plane by 100 * kDt degrees at this rotationSpeed, so it can pass 40 by
    // less than that.
    EXPECT_LT(roll(plane.transform()), 40 + 100 * kDt + 1e-3f);
    fly(0, 0.1f);
    EXPECT_NEAR(std::fmod(roll(plane.transform()) + 180, 360) - 180, 0, 1e-3f);
    fly(10, 2);  // toward +x: banks negative
    // A bank of -40 reads back as 320, and a deeper one as less.
    EXPECT_LE(roll(plane.transform()), 320);
    EXPECT_GT(roll(plane.transform()), 320 - 100 * kDt - 1e-3f);
    fly(0, 0.1f);
    EXPECT_NEAR(std::fmod(roll(plane.transform()) + 180, 360) - 180, 0, 1e-3f);
}
