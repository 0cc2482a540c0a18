#pragma once
// Shared math types and the engine's spatial conventions.
//
// Axes: x right, y up, z forward (the rig flies along +z); left-handed.
// Euler angles are degrees, applied roll (z), then pitch (x), then yaw (y),
// and read back in [0, 360).
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};

Quat quatFromEuler(const Vec3& degrees);  // z, then x, then y
Vec3 eulerFromQuat(const Quat& q);        // each component in [0, 360)
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat nlerp(const Quat& a, const Quat& b, float t);  // normalised linear blend, shortest way
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance);
float wrapDegrees(float degrees);  // into [0, 360)

// A float that came from a file or grew in play, as a count or a number to show:
// truncated, held to the integer type's range, not-a-number as 0. A plain cast of
// an out-of-range value is undefined.
template <class Int>
Int saturatingCast(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

}  // namespace eng
