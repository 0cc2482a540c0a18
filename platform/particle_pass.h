#pragma once
// Draws every live particle system in two batched calls: covering particles
// sorted back to front, then additive ones (flashes, sparks, glows). The sprite
// shapes are drawn procedurally in the shader, so no texture is bound.
#include <vector>

#include "engine/math.h"

namespace eng {
class World;
}

namespace platform {

struct ParticleView {
    eng::Mat4 viewProj, view;
    eng::Vec3 position, right, up, forward;
};

class ParticlePass {
public:
    ParticlePass() = default;
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    ~ParticlePass();

    // Needs a current context and the linked particle program.
    void init(unsigned program);
    // The program must be in use with its fog set; returns the draw calls made.
    int draw(eng::World& world, const ParticleView& view);

    struct Vertex {
        eng::Vec3 position;
        eng::Vec2 corner;  // -1..1 across the sprite
        eng::Vec4 color;
        float shape;       // 0 soft dot, 1 spark
    };

private:
    struct Sorted {
        float distance;
        unsigned first;  // first vertex in `blended_`
    };
    void flush(const std::vector<Vertex>& vertices);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int viewProjAt_ = -1, viewAt_ = -1;
    std::vector<Vertex> blended_, additive_, ordered_;  // kept, so a steady frame reuses them
    std::vector<Sorted> order_;
    int calls_ = 0;
};

}  // namespace platform
