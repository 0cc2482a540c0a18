/*
 * Steps and turns a transform toward a goal, treating near-zero vectors as no direction at all.
 */
#include "stage/chase.h"

#include <algorithm>

namespace stage {

eng::Vec3 directionTo(const eng::Vec3& from, const eng::Vec3& to) {
    const eng::Vec3 d = to - from;
    const float length = glm::length(d);
    return length > kChaseEpsilon ? d / length : eng::Vec3(0, 0, 0);
}

eng::Vec3 chaseStep(eng::Transform& mover, const eng::Vec3& goal, float speed, float dt) {
    const eng::Vec3 from = mover.position();
    mover.translate(directionTo(from, goal) * speed * dt, eng::Space::Self);
    return goal - from;
}

void turnToward(eng::Transform& turner, const eng::Vec3& direction, float t) {
    if (glm::length(direction) <= kChaseEpsilon) return;
    const eng::Quat goal = eng::lookRotation(direction, eng::kUp);
    // Clamping t stops the turn at the goal: a caller passing 1.4 after a long frame gets 1, the
    // full turn, not an overshoot.
    turner.setRotation(eng::nlerp(turner.rotation(), goal, std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace stage
