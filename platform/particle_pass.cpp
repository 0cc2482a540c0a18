/*
 * Builds camera-facing quads on the CPU from the live particles and streams them through one
 * vertex buffer. Each system's particles go into either the blended or the additive list, and the
 * blended ones also leave a depth record, so whole quads can be copied out back to front before
 * upload. init has to run first, because draw relies on its vertex array and uniform locations.
 */
#include "platform/particle_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render.h"
#include "engine/world.h"
#include "platform/gl_util.h"

namespace platform {

using eng::Vec3;
using eng::Vec4;

ParticlePass::~ParticlePass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ParticlePass::init(unsigned program) {
    program_ = program;
    viewProjAt_ = glGetUniformLocation(program, "uMatrix");
    viewAt_ = glGetUniformLocation(program, "uView");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Locations 0 to 3 are the layout locations the vertex shader declares; the two must change
    // together.
    floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    floatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, corner));
    floatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
    floatAttribute(3, 1, sizeof(Vertex), offsetof(Vertex, shape));
    glBindVertexArray(0);
}

namespace {

// Two triangles around `centre` spanning +-a and +-b.
void putQuad(std::vector<ParticlePass::Vertex>& out, const Vec3& centre, const Vec3& a, const Vec3& b, const Vec4& color,
             float shape) {
    const ParticlePass::Vertex v0{centre - a - b, {-1, -1}, color, shape}, v1{centre + a - b, {1, -1}, color, shape},
        v2{centre + a + b, {1, 1}, color, shape}, v3{centre - a + b, {-1, 1}, color, shape};
    // Six vertices per quad is also the block size draw copies when it reorders the blended list.
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

}  // namespace

int ParticlePass::draw(eng::World& world, const ParticleView& view) {
    calls_ = 0;
    blended_.clear();
    additive_.clear();
    order_.clear();
    for (eng::ParticleSystem* ps : world.liveComponentsOf<eng::ParticleSystem>()) {
        const bool spark = ps->sprite == eng::ParticleSystem::Sprite::Spark;
        const eng::Mat4 toWorld = ps->worldSpace ? eng::Mat4(1) : ps->transform().localToWorld();
        auto& out = ps->additive ? additive_ : blended_;
        for (const auto& p : ps->particles()) {
            // A lifetime of zero or less counts as finished and shows the end colour; age 0.5 of 2
            // gives t = 0.25.
            const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            const Vec4 color = glm::mix(toVec(ps->startColor), toVec(ps->endColor), t);
            const Vec3 centre = ps->worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1));
            const float half = 0.5f * ps->sizeAt(p);
            Vec3 a = view.right * half, b = view.up * half;
            if (spark) {
                // A streak along the motion as seen on screen, as thin as the sprite's size.
                const Vec3 v = ps->worldSpace ? p.velocity : Vec3(toWorld * Vec4(p.velocity, 0));
                Vec3 across = v - view.forward * glm::dot(v, view.forward);
                const float speed = glm::length(across);
                // Near-zero screen motion has no usable direction, so the spark keeps its
                // unstretched quad and the division is avoided.
                if (speed > 1e-4f) {
                    across /= speed;
                    // With size 0.2, stretch 0.1 and speed 4, the half length is 0.1 + 0.2 = 0.3
                    // and the half width 0.035.
                    a = across * (half + 0.5f * ps->stretch * speed);
                    b = glm::normalize(glm::cross(view.forward, across)) * (half * 0.35f);
                }
            }
            // Taken before putQuad appends, so out.size() is this quad's first vertex. Additive
            // light sums the same in any order and needs no record.
            if (!ps->additive)
                order_.push_back({glm::dot(centre - view.position, view.forward), static_cast<unsigned>(out.size())});
            putQuad(out, centre, a, b, color, spark ? 1.0f : 0.0f);
        }
    }
    if (blended_.empty() && additive_.empty()) return 0;
    glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniformMatrix4fv(viewAt_, 1, GL_FALSE, glm::value_ptr(view.view));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (!blended_.empty()) {
        std::sort(order_.begin(), order_.end(), [](const Sorted& x, const Sorted& y) { return x.distance > y.distance; });
        ordered_.clear();
        for (const Sorted& s : order_) ordered_.insert(ordered_.end(), blended_.begin() + s.first, blended_.begin() + s.first + 6);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        flush(ordered_);
    }
    if (!additive_.empty()) {
        // The zero and one factors leave the target's alpha as it was; the usual blending is put
        // back afterwards for whatever draws next.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        flush(additive_);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(0);
    return calls_;
}

void ParticlePass::flush(const std::vector<Vertex>& vertices) {
    // Respecifies the whole store, so the second batch can reuse the buffer the first has just
    // drawn from.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++calls_;
}

}  // namespace platform
