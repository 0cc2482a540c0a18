#pragma once
// The waypoint chase shared by coins, path followers and other movers: a step
// toward a goal along the mover's own axes, and a gradual turn toward a direction.
#include "engine/engine.h"

namespace stage {

inline constexpr float kChaseEpsilon = 0.00001f;  // closer than this counts as "on the goal"

// Unit vector from `from` toward `to`, or zero when they (nearly) coincide.
eng::Vec3 directionTo(const eng::Vec3& from, const eng::Vec3& to);
// Moves `mover` by the unit direction toward `goal` × speed × dt, applied along its own axes.
// Returns the world offset goal − position taken before the move.
eng::Vec3 chaseStep(eng::Transform& mover, const eng::Vec3& goal, float speed, float dt);
// Blends the world rotation of `turner` toward looking along `direction` (world up as up)
// by the factor t clamped to 0 ... 1; a zero direction leaves it as it is.
void turnToward(eng::Transform& turner, const eng::Vec3& direction, float t);

}  // namespace stage
