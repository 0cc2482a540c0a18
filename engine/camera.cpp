/*
 * Converts between world space and screen pixels for one viewport. pixelRect scales the viewport's
 * fractions by the current screen size, and the aspect, projection and point conversions build on
 * it, so a resize shows in the next call. Viewport rectangles count y from the bottom but screen
 * pixels from the top, so both point conversions flip y.
 */
#include "engine/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background)
        .field("viewport", &Camera::viewport)
        .field("postProcessing", &Camera::postProcessing);
}

ViewRect Camera::pixelRect() const {
    const Screen& s = world().screen();
    return {viewport.x * s.width, viewport.y * s.height, viewport.width * s.width, viewport.height * s.height};
}

float Camera::aspect() const {
    const ViewRect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::view() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projection() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Vec3 Camera::screenToWorldPoint(const Vec2& pixel, float depth) const {
    const ViewRect r = pixelRect();
    const float screenH = static_cast<float>(world().screen().height);
    const float u = r.width > 0 ? (pixel.x - r.x) / r.width : 0.5f;
    const float v = r.height > 0 ? ((screenH - pixel.y) - r.y) / r.height : 0.5f;
    const float halfH = depth * std::tan(glm::radians(fieldOfView) * 0.5f);
    const float halfW = halfH * aspect();
    // Spreads 0..1 to -1..1 over the half extents at this depth. With a full viewport on 584 by
    // 1200, pixel (292, 600) gives u = v = 0.5, a point straight ahead.
    const Vec3 local((u * 2 - 1) * halfW, (v * 2 - 1) * halfH, depth);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Camera::ScreenProjection Camera::screenProjection() const {
    const Transform& t = transform();
    ScreenProjection p;
    p.toCamera = glm::inverse(t.rotation());
    p.eye = t.position();
    p.rect = pixelRect();
    p.screenHeight = static_cast<float>(world().screen().height);
    p.tanHalfFov = std::tan(glm::radians(fieldOfView) * 0.5f);
    p.aspect = aspect();
    return p;
}

Vec3 Camera::ScreenProjection::toScreen(const Vec3& w) const {
    const Vec3 local = toCamera * (w - eye);
    const ViewRect& r = rect;
    // In the camera's own plane the divisions below would be by nearly zero, so the viewport's
    // centre stands in.
    if (std::abs(local.z) < 1e-6f) return {r.x + r.width * 0.5f, screenHeight - (r.y + r.height * 0.5f), local.z};
    // Behind the camera both half extents are negative, which mirrors the pixel; callers tell by
    // the sign of the returned z.
    const float halfH = local.z * tanHalfFov;
    const float halfW = halfH * aspect;
    const float u = (local.x / halfW + 1) * 0.5f, v = (local.y / halfH + 1) * 0.5f;
    return {r.x + u * r.width, screenHeight - (r.y + v * r.height), local.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& w) const { return screenProjection().toScreen(w); }

Ray Camera::screenPointToRay(const Vec2& pixel) const {
    const Vec3 origin = transform().position();
    // Any positive depth gives the same direction.
    const Vec3 far = screenToWorldPoint(pixel, 1.0f);
    return {origin, glm::normalize(far - origin)};
}

}  // namespace eng
