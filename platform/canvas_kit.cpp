/*
 * Turns interface shapes into padded quads whose vertices carry the look of the shape, so that one
 * shader and one draw call serve a whole batch. After init, shapes gather through add and go out
 * together in flush, in the order they were added. drawWorld uses the same vertex list for the
 * world's shapes, so canvas shapes have to be flushed before it is called.
 */
#include "platform/canvas_kit.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "platform/gl_util.h"

namespace platform {

using eng::Vec3;
using eng::Vec4;

// The attribute numbers 0 to 5 must match the inputs of the shader, and the vertex array remembers
// the layout for flush.
void KitBatch::init(GLuint program) {
    program_ = program;
    matrix_ = glGetUniformLocation(program, "uMatrix");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    floatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, local));
    floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, half));
    floatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, fill));
    floatAttribute(4, 4, sizeof(Vertex), offsetof(Vertex, line));
    floatAttribute(5, 4, sizeof(Vertex), offsetof(Vertex, params));
    glBindVertexArray(0);
}

// Zeroing the names makes a second call harmless. The program is left alone.
void KitBatch::release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vbo_ = vao_ = 0;
}

// The quad is larger than the shape, while half keeps the true size for the shader. A panel with
// half extents 2 and 1 and shadow 0.5 gets a pad of 0.56, so its quad reaches 2.56 and 1.56.
void KitBatch::add(const Vec3& centre, const Vec3& right, const Vec3& up, const eng::UiLook& look, const eng::Color& fill) {
    const float hx = glm::length(right), hy = glm::length(up);
    // Written this way round, the test also turns away NaN lengths, before the divisions below.
    if (!(hx > 0) || !(hy > 0)) return;
    const float s = std::min(hx, hy);
    const eng::UiShapeKind kind = look.kind();
    const bool boxy = kind == eng::UiShapeKind::Panel || kind == eng::UiShapeKind::Button;
    // Room for the shadow and the soft edge outside the shape.
    const float pad = (boxy ? std::clamp(look.shadow, 0.0f, 1.0f) : 0.0f) * s + 0.06f * s;
    const Vec3 rx = right / hx, uy = up / hy;
    const float ex = hx + pad, ey = hy + pad;
    const Vec4 f{fill.r, fill.g, fill.b, fill.a}, l{look.borderColor.r, look.borderColor.g, look.borderColor.b,
                                                    look.borderColor.a};
    const Vec4 params{static_cast<float>(kind), look.radius, std::max(0.0f, look.border), std::max(0.0f, look.shadow)};
    auto corner = [&](float sx, float sy) {
        return Vertex{centre + rx * (sx * ex) + uy * (sy * ey), {sx * ex, sy * ey}, {hx, hy}, f, l, params};
    };
    const Vertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
    verts_.insert(verts_.end(), {a, b, c, a, c, d});
}

// The list is emptied even when nothing can be drawn, so old shapes do not turn up in a later
// batch.
bool KitBatch::flush(const eng::Mat4& matrix) {
    if (verts_.empty() || !program_) {
        verts_.clear();
        return false;
    }
    glUseProgram(program_);
    glUniformMatrix4fv(matrix_, 1, GL_FALSE, glm::value_ptr(matrix));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
    verts_.clear();
    return true;
}

int KitBatch::drawWorld(eng::World& world, const Vec3& camPos, const Vec3& camForward, const eng::Mat4& viewProj) {
    placed_.clear();
    // Distance is measured along the view direction, not straight to the camera, so shapes on a
    // plane facing the camera tie and order decides.
    for (eng::UiShape* s : world.liveComponentsOf<eng::UiShape>())
        placed_.push_back({glm::dot(s->transform().position() - camPos, camForward), s->order, s});
    if (placed_.empty()) return 0;
    std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    for (const Placed& p : placed_) {
        const eng::Mat4 m = p.shape->transform().localToWorld();
        // The matrix columns hold the full width and height, so a shape scaled 4 by 2 has half
        // extents 2 and 1.
        add(Vec3(m[3]), Vec3(m[0]) * 0.5f, Vec3(m[1]) * 0.5f, *p.shape, p.shape->color);
    }
    // Kit shapes write depth so 3D text behind a panel stays hidden; their clear edges do not.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    const bool drew = flush(viewProj);
    glDepthMask(GL_FALSE);
    return drew ? 1 : 0;
}

}  // namespace platform
