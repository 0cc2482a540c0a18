#include "engine/math.h"

#include <cmath>

namespace eng {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;  // fmod of a tiny negative can round up to 360
    return d + 0.0f;               // -0 reads back as 0
}

Quat quatFromEuler(const Vec3& deg) {
    const Vec3 r = glm::radians(deg);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1], r02 = m[2][0], r22 = m[2][2], r10 = m[0][1], r11 = m[1][1];
    const float sx = glm::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r02, r22);
        z = std::atan2(r10, r11);
    } else {  // gimbal lock: fold roll into yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 u = up;
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
    const Vec3 r = glm::normalize(glm::cross(u, f));  // left-handed: up x forward = right
    const Vec3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f);  // columns are the images of x, y, z
    return glm::normalize(glm::quat_cast(m));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(q);
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    const Vec3 d = to - from;
    const float dist = glm::length(d);
    if (dist <= maxDistance || dist == 0.0f) return to;
    return from + d / dist * maxDistance;
}

}  // namespace eng
