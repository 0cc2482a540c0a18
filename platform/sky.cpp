/*
 * Works out blob shadows on the CPU and issues the GL calls that draw them and the sky. blobShadow
 * turns one caster into a BlobInstance, and drawShadows uploads a list of these and draws it in a
 * single instanced call. The vertex arrays and buffers made by init serve both draws until free
 * drops them. The draws set their own uniforms but leave the program, fog, blending and depth
 * state to the caller.
 */
#include "platform/sky.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace platform {

namespace {
constexpr float kGrowth = 0.12f;      // radius grows by this part per unit of height
constexpr float kDarkest = 0.4f;       // a shadow touching the ground: a soft shade, never a hole
constexpr float kFade = 0.22f;        // darkness falls as 1 / (1 + kFade * height)
constexpr float kMaxSunShift = 6.0f;  // a low sun would throw blobs off the screen
constexpr float kMaxRadius = 50.0f;   // a radius from a bad file stays on the screen
}  // namespace

bool blobShadow(float radius, const eng::Vec3& position, const eng::RenderSettings& rs, BlobInstance& out) {
    // Written as !(radius > 0) so that a NaN radius is refused too.
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    const float height = position.y - rs.groundHeight;
    // The small tolerance keeps a caster that dips just under the ground; its height then counts
    // as 0.
    if (!(height > -0.05f)) return false;
    const float h = std::max(height, 0.0f);
    eng::Vec2 shift{0, 0};
    const eng::Vec3 sun = rs.sunDirection;
    // Only a sun pointing clearly downwards shifts the blob, which also keeps the division below
    // away from zero.
    if (sun.y < -1e-3f && std::isfinite(sun.x) && std::isfinite(sun.z)) {
        // Follows the ray down to the ground: sun (0.6, -0.8, 0) at height 4 gives 0.6 * 5 = 3
        // along x. The length of the sun vector cancels out.
        shift = eng::Vec2(sun.x, sun.z) * (h / -sun.y);
        const float len = glm::length(shift);
        if (len > kMaxSunShift) shift *= kMaxSunShift / len;
    }
    out.x = position.x + shift.x;
    // The shift is a ground-plane vector, so its y is world z.
    out.z = position.z + shift.y;
    out.radius = std::min(radius * (1 + kGrowth * h), kMaxRadius);
    out.darkness = kDarkest / (1 + kFade * h);
    // Reached above a height of about 177. By now out is partly written, so callers must ignore it
    // on false.
    if (out.darkness < 0.01f) return false;  // too high to see
    // Most of the disc is a fall-off, so a blob reads as shade rather than as a dark coin.
    out.softness = std::clamp(0.65f + 0.1f * h, 0.65f, 0.95f);
    return true;
}

void SkyAndShadows::init() {
    glGenVertexArrays(1, &skyVao_);
    // Holds no attributes: the sky's vertex shader builds its corners from gl_VertexID, but a core
    // profile still needs a bound vertex array to draw.
    glGenVertexArrays(1, &blobVao_);
    glBindVertexArray(blobVao_);
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &blobCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, blobCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &blobInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
    glEnableVertexAttribArray(1);
    // Reads x, z, radius and darkness as one vec4, so these fields must stay adjacent and in this
    // order.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobInstance), reinterpret_cast<void*>(offsetof(BlobInstance, x)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobInstance), reinterpret_cast<void*>(offsetof(BlobInstance, softness)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

void SkyAndShadows::free() {
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &blobVao_);
    glDeleteBuffers(1, &blobCorners_);
    glDeleteBuffers(1, &blobInstances_);
    // GL ignores the name 0, so a repeated free deletes nothing.
    skyVao_ = blobVao_ = blobCorners_ = blobInstances_ = 0;
}

void SkyAndShadows::drawSky(GLuint program, const eng::Mat4& viewProj, const eng::Vec3& camPos, float farClip,
                            const eng::RenderSettings& rs) {
    // Lets the fragment shader turn a far-plane point back into a world position, and so into a
    // view direction from camPos.
    const eng::Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(glGetUniformLocation(program, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(glGetUniformLocation(program, "uCamPos"), camPos.x, camPos.y, camPos.z);
    glUniform3f(glGetUniformLocation(program, "uZenith"), rs.skyZenith.r, rs.skyZenith.g, rs.skyZenith.b);
    glUniform3f(glGetUniformLocation(program, "uHorizon"), rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
    glUniform1f(glGetUniformLocation(program, "uSkyHeight"), std::max(farClip * 0.5f, 1.0f));
    glBindVertexArray(skyVao_);
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
    // screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool SkyAndShadows::drawShadows(GLuint program, const eng::Mat4& viewProj, const eng::Mat4& view, const eng::RenderSettings& rs,
                                const std::vector<BlobInstance>& blobs) {
    if (blobs.empty()) return false;
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(glGetUniformLocation(program, "uView"), 1, GL_FALSE, glm::value_ptr(view));
    // A hair above the ground, so the ground's own depth never hides it.
    glUniform1f(glGetUniformLocation(program, "uGroundY"), rs.groundHeight + 0.03f);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
    // Replaces the buffer's contents at each call; the attribute pointers set in init still hold
    // because the buffer name stays the same.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs.size() * sizeof(BlobInstance)), blobs.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
    return true;
}

}  // namespace platform
