/*
 * Moves or switches off scenery as the stage runs. Tiles and hidden pieces react to trigger
 * contact with the object tagged "EP_END", while the swinging mover splits its work: a looping
 * sequence only flips UP on a timer, and the frame step reads UP to pick the goal it steers
 * toward.
 */
#include "effects/backgrounds.h"

#include <glm/geometric.hpp>

namespace {
bool isPlayAreaEnd(const eng::SceneObject& other) { return other.compareTag("EP_END"); }
}  // namespace

// ---------------------------------------------------------------- BG_RETURN

void BG_RETURN::describe(eng::TypeBuilder<BG_RETURN>& t) {
    t.field("MOVE_DISTANCE", &BG_RETURN::MOVE_DISTANCE)
        .field("MOVE_SPEED", &BG_RETURN::MOVE_SPEED)
        .field("MOVE_ON", &BG_RETURN::MOVE_ON);
}

void BG_RETURN::onFrame() {
    if (MOVE_ON) transform().translate(eng::Vec3(0, 0, -MOVE_SPEED * world().time().deltaTime), eng::Space::Self);
}

void BG_RETURN::onTriggerEnter(eng::SceneObject& other) {
    if (!isPlayAreaEnd(other)) return;
    eng::Vec3 p = transform().position();
    // The jump is added to the current position, so the distance drifted past the contact point is
    // kept and the spacing between tiles holds: with a distance of 40, a tile at -20.3 lands at
    // 19.7.
    p.z += MOVE_DISTANCE;
    transform().setPosition(p);
}

// ---------------------------------------------------------------- BG_HIDE

void BG_HIDE::describe(eng::TypeBuilder<BG_HIDE>& t) { t.field("ALL", &BG_HIDE::ALL); }

void BG_HIDE::onTriggerEnter(eng::SceneObject& other) {
    if (isPlayAreaEnd(other)) object().setActive(false);
}

// ---------------------------------------------------------------- BG_MOVE

void BG_MOVE::describe(eng::TypeBuilder<BG_MOVE>& t) {
    t.field("SPEED", &BG_MOVE::SPEED)
        .field("WAIT1", &BG_MOVE::WAIT1)
        .field("STOP_WAIT1", &BG_MOVE::STOP_WAIT1)
        .field("WAIT2", &BG_MOVE::WAIT2)
        .field("STOP_WAIT2", &BG_MOVE::STOP_WAIT2)
        .field("WP1", &BG_MOVE::WP1)
        .field("TP1", &BG_MOVE::TP1)
        .field("TP2", &BG_MOVE::TP2)
        .field("UP", &BG_MOVE::UP);
    t.sequence("Paten1", &BG_MOVE::Paten1);
}

void BG_MOVE::onStart() { startSequence("Paten1"); }

void BG_MOVE::onFrame() {
    const eng::Ref<eng::Transform>& goal = UP ? TP2 : TP1;
    // Without a mover or the chosen goal the frame does nothing, though the phase timer runs on.
    if (!WP1 || !goal) return;
    eng::Transform& moved = WP1->transform();
    const eng::Vec3 d = goal->position() - moved.position();
    const float length = glm::length(d);
    // At the goal the length is about zero and dividing by it would give no usable direction, so
    // the mover rests instead.
    const eng::Vec3 direction = length > 0.00001f ? d / length : eng::Vec3(0);
    // The heading is a world direction: applied along the mover's own axes it
    // would lead a turned mover (a boss facing the player) away from its goal.
    moved.translate(direction * SPEED * world().time().deltaTime, eng::Space::World);
}

// With the default waits UP turns true at 3 s, false at 6, true at 9 and false at 12, where the
// loop restarts. The first wait does not set UP, so the very first phase uses the value the scene
// gave it.
eng::Sequence BG_MOVE::Paten1() {
    co_await eng::wait(WAIT1);
    UP = true;
    co_await eng::wait(STOP_WAIT1);
    UP = false;
    co_await eng::wait(WAIT2);
    UP = true;
    co_await eng::wait(STOP_WAIT2);
    UP = false;
    startSequence("Paten1");
}
