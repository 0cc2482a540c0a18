/*
 * Implements the steps that bosses call from their own sequences and movement code: null-tolerant
 * actions on slots, control of the rig's speed, phase changes by sequence name, and waypoint and
 * turning movement. Nothing is kept here between calls; flags, slots and speeds live in the
 * calling component and are passed in. A phase normally awaits watch, acts on the result and ends
 * with handOver.
 */
#include "bosses/boss_pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stage/chase.h"

namespace boss {

bool fallen(const Slot& part) { return part == nullptr; }
bool fallen(const eng::Ref<eng::Transform>& part) { return part == nullptr; }

void setActive(const Slot& object, bool on) {
    if (object) object->setActive(on);
}

void detach(const Slot& object) {
    if (object) object->setParent(nullptr, true);
}

void release(const Slot& object) {
    // Detached first, so the object is already at the scene root when it becomes active.
    detach(object);
    show(object);
}

void enableCollider(const Slot& part) {
    if (!part) return;
    if (auto* c = part->getComponent<eng::Collider>()) c->setEnabled(true);
}

void blackEmission(const Slot& object) {
    if (object) blackEmission(eng::Ref<eng::Renderer>(object->getComponent<eng::Renderer>()));
}

void blackEmission(const eng::Ref<eng::Renderer>& renderer) {
    if (renderer) renderer->material().emissionColor = eng::Color{0, 0, 0, 1};
}

void trigger(const eng::Ref<eng::Animator>& animator, const std::string& name) {
    if (animator) animator->setTrigger(name);
}

void enable(const eng::Ref<eng::Animator>& animator) {
    if (animator) animator->setEnabled(true);
}

void enable(const eng::Ref<eng::Component>& behaviour) {
    if (behaviour) behaviour->setEnabled(true);
}

eng::Ref<MAIN_CTRL> findRig(eng::World& world) {
    eng::SceneObject* o = world.find("MAIN_CTRL");
    return o ? eng::Ref<MAIN_CTRL>(o->getComponent<MAIN_CTRL>()) : eng::Ref<MAIN_CTRL>();
}

eng::Ref<eng::Transform> findPlayer(eng::World& world) {
    eng::SceneObject* o = world.find("PLAYER_PLANE");
    return o ? eng::Ref<eng::Transform>(o->transform()) : eng::Ref<eng::Transform>();
}

void keepRig(eng::World& world, eng::Ref<MAIN_CTRL>& MC, float& ORIGINAL_SPEED) {
    MC = findRig(world);
    // Without a rig the caller's ORIGINAL_SPEED keeps its value. Call this before holdRig, or the
    // saved speed would be 0.
    if (MC) ORIGINAL_SPEED = MC->Speed;
}

void holdRig(const eng::Ref<MAIN_CTRL>& rig) {
    if (rig) rig->Speed = 0;
}

void releaseRig(const eng::Ref<MAIN_CTRL>& rig) {
    if (rig) rig->Speed = kReleasedRigSpeed;
}

void clearStage(const Slot& missionClear) { show(missionClear); }

void stop(eng::Component& boss, std::string_view name) { boss.stopSequence(name); }

void handOver(eng::Component& boss, std::string_view self, std::string_view successor) {
    // The successor starts inside this call and runs to its first wait, so whatever it relies on
    // must be done before. Stopping `self` comes last because it is the caller's own run.
    boss.startSequence(successor);
    boss.stopSequence(self);
}

eng::Sequence watch(eng::Component& boss, std::string_view self, float period, bool passed) {
    // `passed` was worked out when the caller made the call and cannot change during the wait;
    // only a fresh run of `self` tests the parts again.
    if (passed) co_return;
    co_await eng::wait(period);
    boss.startSequence(self);
    // The fresh run has replaced this one; this run must never reach the caller's transition.
    co_await eng::wait(std::numeric_limits<float>::infinity());
}

eng::Sequence cycle(eng::Component& boss, std::string_view self, std::vector<Step> steps) {
    // The steps are taken by value, so they stay alive in this sequence across its waits. At least
    // one step needs a positive wait, or each run would start the next without a pause.
    for (Step& s : steps) {
        if (s.action) s.action();
        // A last step without a wait hands straight on to the next run.
        if (s.wait > 0) co_await eng::wait(s.wait);
    }
    boss.startSequence(self);
}

eng::Sequence explode(float gap, std::vector<Slot> explosions) {
    for (const Slot& e : explosions) {
        show(e);
        // The gap also follows the last object: three objects with a gap of 0.5 take 1.5 s. An
        // empty slot still uses up its gap.
        co_await eng::wait(gap);
    }
}

void chase(eng::Transform& mover, const eng::Transform& marker, float speed, float dt) {
    stage::chaseStep(mover, marker.position(), speed, dt);
}

int markerIndex(const eng::SceneObject& touched,
                std::initializer_list<std::reference_wrapper<const eng::Ref<eng::Transform>>> path) {
    int i = 0;
    for (const eng::Ref<eng::Transform>& m : path) {
        if (m && &m->object() == &touched) return i;
        // Empty slots are counted too, so an index always matches the position in `path`: with the
        // second of three unset, touching the third gives 2.
        ++i;
    }
    return -1;
}

void eachMarker(const eng::SceneObject& touched, std::initializer_list<std::reference_wrapper<const eng::Ref<eng::Transform>>> path,
                const std::function<void(int)>& arrived) {
    int i = 0;
    for (const eng::Ref<eng::Transform>& m : path) {
        if (m && &m->object() == &touched) arrived(i);
        ++i;
    }
}

void chaseLegs(eng::Transform& mover, std::initializer_list<Leg> legs, float dt) {
    for (const Leg& l : legs)
        if (l.on && l.marker) chase(mover, *l.marker, l.speed, dt);
}

void passLegs(const eng::SceneObject& touched, std::initializer_list<Leg> legs) {
    // No early exit: if one object fills legs 2 and 3, touching it passes the flag through both
    // and leaves leg 4 on.
    for (const Leg& l : legs)
        if (l.marker && &l.marker->object() == &touched) {
            // The flags are references, so this writes the caller's own fields. Clearing comes
            // before setting, so a leg whose `next` is its own flag stays on.
            l.on = false;
            l.next = true;
        }
}

namespace {
// Rounds down, so every angle from 0 up to but not including 1 counts as 0.
float wholeDegrees(const eng::Transform& body, int axis) { return std::floor(body.eulerAngles()[axis]); }

void turnBy(eng::Transform& body, int axis, float degrees) {
    eng::Vec3 turn(0, 0, 0);
    turn[axis] = degrees;
    body.rotate(turn);
}
}  // namespace

void turnUntil(eng::Transform& body, int axis, float limit, float omega, float dt) {
    // With limit 180, omega 30 and dt 0.02 a step is 0.6 degrees: 180.3 turns to 179.7, whose
    // whole part is 179, and the turning stops.
    if (wholeDegrees(body, axis) >= limit) turnBy(body, axis, -omega * dt);
    if (wholeDegrees(body, axis) == 0) turnBy(body, axis, -omega * dt);
}

void turnWhileAtMost(eng::Transform& body, int axis, float limit, float omega, float dt) {
    if (wholeDegrees(body, axis) <= limit) turnBy(body, axis, -omega * dt);
    // Reads the angle again after the first turn, so one call can turn twice when the whole part
    // is still 0.
    if (wholeDegrees(body, axis) == 0) turnBy(body, axis, -omega * dt);
}

void lookAlong(eng::Transform& turner, const eng::Vec3& from, const eng::Transform& marker, float rate, float dt) {
    // At dt 0.02 a rate of 7 blends by 0.14, while a rate of 55 gives 1.1 and is clamped to 1.
    stage::turnToward(turner, marker.position() - from, std::clamp(rate * dt, 0.0f, 1.0f));
}

void enableNamed(const Slot& object, std::string_view typeName) {
    if (!object) return;
    for (size_t i = 0; i < object->componentCount(); ++i)
        if (eng::Component* c = object->componentAt(i); c->typeName() == typeName) c->setEnabled(true);
}

}  // namespace boss
