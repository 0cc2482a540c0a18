#pragma once
// The primitive meshes every Renderer draws, built on the CPU once.
//
// Sizes: box 1 x 1 x 1, sphere diameter 1, cylinder and capsule diameter 1
// and height 2 along y, cone base diameter 1 and height 1 pointing +y, quad
// 1 x 1 in the xy plane facing -z (towards a camera looking along +z). All
// centred on the origin. Triangles wind so that the cross product of their
// edges points outwards (clockwise as seen in the left-handed view).
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace platform {

struct MeshVertex {
    eng::Vec3 position;
    eng::Vec3 normal;
    eng::Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData buildMesh(eng::MeshShape shape);
constexpr int kMeshShapeCount = 6;

}  // namespace platform
