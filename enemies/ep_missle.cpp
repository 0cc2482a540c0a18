/*
 * Moves enemy missiles and drives the launchers that release them. EP_MISSLE_0 writes damage and
 * speed into a template and spawns a new missile per shot, while EP_MISSLE_HIDE_0 launches the
 * same ten EP_MISSLE_HIDE objects over and over, and EP_MISSLE_0_HIDE switches one weapon object
 * on and off. Their timed cycles are sequences that restart themselves by name, and onActivate
 * starts them anew after a re-activation. Both missile types share one flight step but differ at
 * the player: EP_MISSLE only carries its damage, EP_MISSLE_HIDE subtracts it itself.
 */
#include "enemies/ep_missle.h"

#include <array>

#include "data/ep_lv_manager.h"
#include "enemies/ep_energy.h"
#include "stage/pp_energy.h"
#include "weapons/attacker.h"
#include "data/scaling.h"

namespace {

// Difficulty scaling of a launcher's missile damage and speed, once on start.
void scaleToDifficulty(float& damage, float& speed) {
    float damagePlus = 0, speedPlus = 0;
    if (EP_LV_MANAGER* lv = EP_LV_MANAGER::instance.get()) {
        damagePlus = lv->EP_MISSLE_PLUS;
        speedPlus = lv->EP_MISSLE_SPEED_PLUS;
    }
    // Writes back into the launcher's own fields, so a second call would scale scaled values. A
    // damage of 20 goes in as 19, a speed of 4 as 3.4.
    damage = data::scaled(damage * 0.95f, 10, damagePlus);
    speed = data::scaled(speed * 0.85f, 130, speedPlus);
}

// Keeps yaw and roll and drops the pitch, so the missile flies level.
eng::Vec3 levelled(const eng::Transform& t) {
    eng::Vec3 e = t.eulerAngles();
    return {0, e.y, e.z};
}

// One physics step of flight, then the ground guard.
void fly(eng::Component& c, float speed, bool destroyNo, float lift) {
    const float dt = c.world().time().deltaTime;
    c.transform().translate({0, 0, speed * dt}, eng::Space::Self);
    // No clamp: a missile may be at or below y 0 for a step and then climbs along its own up axis.
    // With steps of 0.02 s a lift of 16 adds 0.32 per step.
    if (c.transform().position().y <= 0 && !destroyNo) c.transform().translate({0, lift * dt, 0}, eng::Space::Self);
}

bool isEdge(const eng::SceneObject& o) { return o.compareTag("EP_END") || o.compareTag("EP_START"); }

// A side edge ends a missile flying outwards only: one fired inwards from beyond it (an enemy coming in from the
// side) still reaches the player. The slab's offset from the rig says which way is out.
bool leavesSideways(const eng::Component& missile, const eng::SceneObject& o) {
    if (!o.compareTag("EP_SIDE")) return false;
    const float out = o.transform().localPosition().x;
    // Equal signs mean outwards: a slab at x -12 ends a missile with forward x -0.5 (product 6)
    // but not one with 0.5 (product -6). Straight ahead gives 0 and flies on.
    return missile.transform().forward().x * out > 0;
}

}  // namespace

// ================================================================ EP_MISSLE

void EP_MISSLE::describe(eng::TypeBuilder<EP_MISSLE>& t) {
    t.field("SPEED", &EP_MISSLE::SPEED).field("DAMAGE", &EP_MISSLE::DAMAGE).field("DESTROY_NO", &EP_MISSLE::DESTROY_NO);
    t.hears({"Player", "BOOM", "EP_END", "EP_START", "EP_SIDE"});
}

void EP_MISSLE::onStart() {
    if (!DESTROY_NO) transform().setLocalEulerAngles(levelled(transform()));
}

void EP_MISSLE::onStep() { fly(*this, SPEED, DESTROY_NO, kLift); }

void EP_MISSLE::onTriggerEnter(eng::SceneObject& other) {
    // Comes first, so a DESTROY_NO missile ignores every contact, the player included.
    if (DESTROY_NO) return;
    if (other.compareTag("Player") || isEdge(other) || leavesSideways(*this, other)) world().destroy(object());
    else if (other.compareTag("BOOM")) object().setActive(false);
}

// ================================================================ EP_MISSLE_0

void EP_MISSLE_0::describe(eng::TypeBuilder<EP_MISSLE_0>& t) {
    t.field("missle", &EP_MISSLE_0::missle)
        .field("missle_DAMAGE", &EP_MISSLE_0::missle_DAMAGE)
        .field("missle_SPEED", &EP_MISSLE_0::missle_SPEED)
        .field("Shotrate", &EP_MISSLE_0::Shotrate)
        .field("Shotinterval", &EP_MISSLE_0::Shotinterval)
        .field("SHOT_ON", &EP_MISSLE_0::SHOT_ON)
        .field("PATEN_WAIT_1", &EP_MISSLE_0::PATEN_WAIT_1)
        .field("PATEN_WAIT_2", &EP_MISSLE_0::PATEN_WAIT_2)
        .field("CHILD", &EP_MISSLE_0::CHILD)
        .field("PARANT_MCTRL", &EP_MISSLE_0::PARANT_MCTRL);
    t.sequence("SHOOT_Paten_1", &EP_MISSLE_0::SHOOT_Paten_1);
}

void EP_MISSLE_0::onStart() {
    startSequence("SHOOT_Paten_1");
    scaleToDifficulty(missle_DAMAGE, missle_SPEED);
    if (missle) missle_EP_MISSLE = missle->getComponentInChildren<EP_MISSLE>(true);
}

void EP_MISSLE_0::onActivate() {
    if (started()) startSequence("SHOOT_Paten_1");  // the first activation is covered by the start
}

void EP_MISSLE_0::onStep() {
    // Counts in the quiet phase too, so a firing phase usually opens with a shot: with an interval
    // of 0.5 and a quiet phase of 2, Shotrate is long past 0.5 when SHOT_ON turns true.
    Shotrate += world().time().deltaTime;
    if (!(Shotinterval < Shotrate) || !SHOT_ON) return;
    if (missle_EP_MISSLE) {
        // Written before the spawn so that the copy starts with these values. Doing it per shot
        // lets a speed set by EP_MISSLE_MOVE apply from the next shot.
        missle_EP_MISSLE->SPEED = missle_SPEED;
        missle_EP_MISSLE->DAMAGE = missle_DAMAGE;
    }
    if (missle) {
        eng::SceneObject& copy = world().spawn(*missle, transform().position(), transform().rotation());
        if (CHILD) copy.setParent(&object(), true);
    }
    Shotrate = 0;
}

// Only switches SHOT_ON; onStep does the firing. Waits of 2 and 1 with an interval of 0.3 give
// about four shots, near 2.0, 2.3, 2.6 and 2.9 s.
eng::Sequence EP_MISSLE_0::SHOOT_Paten_1() {
    SHOT_ON = false;
    co_await eng::wait(PATEN_WAIT_1);
    SHOT_ON = true;
    co_await eng::wait(PATEN_WAIT_2);
    startSequence("SHOOT_Paten_1");
}

// ================================================================ EP_MISSLE_0_HIDE

void EP_MISSLE_0_HIDE::describe(eng::TypeBuilder<EP_MISSLE_0_HIDE>& t) {
    t.field("missle", &EP_MISSLE_0_HIDE::missle)
        .field("missle_DAMAGE", &EP_MISSLE_0_HIDE::missle_DAMAGE)
        .field("PATEN_WAIT_1", &EP_MISSLE_0_HIDE::PATEN_WAIT_1)
        .field("Shotinterval", &EP_MISSLE_0_HIDE::Shotinterval)
        .field("missle_SPEED", &EP_MISSLE_0_HIDE::missle_SPEED);
    t.sequence("SHOOT_Paten_1", &EP_MISSLE_0_HIDE::SHOOT_Paten_1);
}

void EP_MISSLE_0_HIDE::onStart() {
    scaleToDifficulty(missle_DAMAGE, missle_SPEED);
    // The weapon is switched, not copied, so one write on start is enough; later changes to these
    // fields do not reach it.
    if (missle)
        if (EP_MISSLE* m = missle->getComponentInChildren<EP_MISSLE>(true)) {
            m->DAMAGE = missle_DAMAGE;
            m->SPEED = missle_SPEED;
        }
    startSequence("SHOOT_Paten_1");
}

void EP_MISSLE_0_HIDE::onActivate() {
    if (!started()) return;  // the first activation is covered by the start
    if (missle) missle->setActive(false);  // the cycle starts over with its off phase
    // Stopped first so that two cycles do not toggle the same weapon.
    stopSequence("SHOOT_Paten_1");
    startSequence("SHOOT_Paten_1");
}

eng::Sequence EP_MISSLE_0_HIDE::SHOOT_Paten_1() {
    co_await eng::wait(PATEN_WAIT_1);
    if (missle) missle->setActive(true);
    co_await eng::wait(Shotinterval);
    if (missle) missle->setActive(false);
    startSequence("SHOOT_Paten_1");
}

// ================================================================ EP_MISSLE_HIDE

void EP_MISSLE_HIDE::describe(eng::TypeBuilder<EP_MISSLE_HIDE>& t) {
    t.field("SPEED", &EP_MISSLE_HIDE::SPEED)
        .field("DAMAGE", &EP_MISSLE_HIDE::DAMAGE)
        .field("DESTROY_NO", &EP_MISSLE_HIDE::DESTROY_NO);
    t.hears({"Player", "BOOM", "EP_END", "EP_START"});
}

void EP_MISSLE_HIDE::onCreate() { combat::hearFirst(*this); }

void EP_MISSLE_HIDE::onStart() {
    if (!DESTROY_NO) transform().setEulerAngles(levelled(transform()));
}

void EP_MISSLE_HIDE::onStep() { fly(*this, SPEED, DESTROY_NO, kLift); }

// The player is handled before the DESTROY_NO test, so a permanent missile still costs energy on
// contact but stays active. Other missiles are deactivated, not destroyed, because
// EP_MISSLE_HIDE_0 launches the same objects again.
void EP_MISSLE_HIDE::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("Player")) {
        if (PP_ENERGY* player = other.getComponent<PP_ENERGY>()) player->PP_ENEGY -= DAMAGE;
        if (!DESTROY_NO) object().setActive(false);
        return;
    }
    if (DESTROY_NO) return;
    if (other.compareTag("BOOM") || isEdge(other)) object().setActive(false);
}

// ================================================================ EP_MISSLE_HIDE_0

void EP_MISSLE_HIDE_0::describe(eng::TypeBuilder<EP_MISSLE_HIDE_0>& t) {
    t.field("missle", &EP_MISSLE_HIDE_0::missle)
        .field("missle_DAMAGE", &EP_MISSLE_HIDE_0::missle_DAMAGE)
        .field("missle_SPEED", &EP_MISSLE_HIDE_0::missle_SPEED)
        .field("Shotrate", &EP_MISSLE_HIDE_0::Shotrate)
        .field("Shotinterval", &EP_MISSLE_HIDE_0::Shotinterval)
        .field("SHOT_ON", &EP_MISSLE_HIDE_0::SHOT_ON)
        .field("PATEN_WAIT_1", &EP_MISSLE_HIDE_0::PATEN_WAIT_1)
        .field("PATEN_WAIT_2", &EP_MISSLE_HIDE_0::PATEN_WAIT_2)
        .field("CHILD", &EP_MISSLE_HIDE_0::CHILD)
        .field("missle_COUNT_on", &EP_MISSLE_HIDE_0::missle_COUNT_on)
        .field("missle_1", &EP_MISSLE_HIDE_0::missle_1)
        .field("missle_2", &EP_MISSLE_HIDE_0::missle_2)
        .field("missle_3", &EP_MISSLE_HIDE_0::missle_3)
        .field("missle_4", &EP_MISSLE_HIDE_0::missle_4)
        .field("missle_5", &EP_MISSLE_HIDE_0::missle_5)
        .field("missle_6", &EP_MISSLE_HIDE_0::missle_6)
        .field("missle_7", &EP_MISSLE_HIDE_0::missle_7)
        .field("missle_8", &EP_MISSLE_HIDE_0::missle_8)
        .field("missle_9", &EP_MISSLE_HIDE_0::missle_9)
        .field("missle_10", &EP_MISSLE_HIDE_0::missle_10);
    t.sequence("SHOOT_Paten_1", &EP_MISSLE_HIDE_0::SHOOT_Paten_1);
}

// i must be 0 to 9; operator[] does not check it. The result points at the member itself, which
// may be an empty reference, so callers test get().
eng::Ref<eng::SceneObject>* EP_MISSLE_HIDE_0::slot(int i) {
    const std::array<eng::Ref<eng::SceneObject>*, 10> slots{&missle_1, &missle_2, &missle_3, &missle_4, &missle_5,
                                                            &missle_6, &missle_7, &missle_8, &missle_9, &missle_10};
    return slots[i];
}

void EP_MISSLE_HIDE_0::onStart() {
    // Damage and speed go in as configured, without scaleToDifficulty.
    for (int i = 0; i < kVolley; ++i)
        if (eng::SceneObject* m = slot(i)->get())
            if (EP_MISSLE_HIDE* h = m->getComponentInChildren<EP_MISSLE_HIDE>(true)) {
                h->DAMAGE = missle_DAMAGE;
                h->SPEED = missle_SPEED;
            }
    startSequence("SHOOT_Paten_1");
}

void EP_MISSLE_HIDE_0::onActivate() {
    if (started()) startSequence("SHOOT_Paten_1");  // the first activation is covered by the start
}

void EP_MISSLE_HIDE_0::onStep() {
    Shotrate += world().time().deltaTime;
    if (!(Shotinterval < Shotrate) || !SHOT_ON) return;
    // launch sets missle_COUNT_on, so the first due step after it skips this branch and clears the
    // flag. A later one can bring out missle_2, provided it is inactive while missle_1 is active.
    if (!missle_COUNT_on && missle_2 && !missle_2->activeSelf() && missle_1 && missle_1->activeSelf()) {
        missle_2->transform().setPosition(transform().position());
        missle_2->setActive(true);
        object().setParent(nullptr, true);
    }
    if (CHILD) Shotrate = 0;
    missle_COUNT_on = false;
}

void EP_MISSLE_HIDE_0::launch(eng::SceneObject& m) {
    // Placed before activation so that the missile does not appear where its last flight ended,
    // then detached so that it stops moving with the launcher. Its rotation is left alone.
    m.transform().setPosition(transform().position());
    m.setActive(true);
    m.setParent(nullptr, true);
    missle_COUNT_on = true;
}

// Ten slots but nine gaps: a pause of 1 and an interval of 0.2 give 1 + 9 * 0.2 = 2.8 s per
// volley. An empty slot still takes its gap. A missile still in flight when its turn returns is
// moved back to the launcher.
eng::Sequence EP_MISSLE_HIDE_0::SHOOT_Paten_1() {
    co_await eng::wait(PATEN_WAIT_1);
    for (int i = 0; i < kVolley; ++i) {
        if (eng::SceneObject* m = slot(i)->get()) launch(*m);
        if (i + 1 < kVolley) co_await eng::wait(Shotinterval);
    }
    startSequence("SHOOT_Paten_1");
}

// ================================================================ EP_MISSLE_MOVE

void EP_MISSLE_MOVE::describe(eng::TypeBuilder<EP_MISSLE_MOVE>& t) {
    t.field("EP_MISSLE_0_1", &EP_MISSLE_MOVE::EP_MISSLE_0_1).field("SPEED", &EP_MISSLE_MOVE::SPEED);
    t.sequence("Paten1", &EP_MISSLE_MOVE::Paten1);
}

void EP_MISSLE_MOVE::onActivate() { startSequence("Paten1"); }

// The delay gives the launcher's onStart time to scale missle_SPEED first, so SPEED then replaces
// the scaled value and is itself used unscaled.
eng::Sequence EP_MISSLE_MOVE::Paten1() {
    co_await eng::wait(0.1f);
    if (EP_MISSLE_0_1) EP_MISSLE_0_1->missle_SPEED = SPEED;
}

// ================================================================ EP_MISSLE_LIFE

void EP_MISSLE_LIFE::describe(eng::TypeBuilder<EP_MISSLE_LIFE>& t) {
    t.field("HIT", &EP_MISSLE_LIFE::HIT)
        .field("DESTROY_NO", &EP_MISSLE_LIFE::DESTROY_NO)
        .field("EP_ENEGY_POINT", &EP_MISSLE_LIFE::EP_ENEGY_POINT);
}

void EP_MISSLE_LIFE::onCreate() { combat::hearFirst(*this); }

void EP_MISSLE_LIFE::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("ENEMY_PLANE")) {
        // Sets rather than adds: with EP_ENEGY_POINT at 100, targets at 40 and at 150 both end at
        // 100.
        if (EP_ENERGY* target = other.getComponent<EP_ENERGY>()) target->EP_ENEGY = EP_ENEGY_POINT;
        if (HIT) {
            // The effect is detached before hideTopmost, so hiding the projectile does not take it
            // along. It also shows when the touched object has no EP_ENERGY.
            HIT->transform().setPosition(transform().position());
            HIT->setActive(true);
            HIT->setParent(nullptr, true);
        }
        if (!DESTROY_NO) combat::hideTopmost(object());
    } else if (isEdge(other) && !DESTROY_NO) {
        // At an edge the projectile goes without a hit effect.
        combat::hideTopmost(object());
    }
}
