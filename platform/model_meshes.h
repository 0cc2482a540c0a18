#pragma once
// GPU meshes: the primitive shapes and every model node drawn, one vertex
// layout for both (model colours baked in, primitives white), each uploaded
// once and drawn instanced.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/model.h"
#include "platform/meshes.h"

namespace eng {
class World;
}

namespace platform {

struct GpuVertex {
    eng::Vec3 position;
    eng::Vec3 normal;
    eng::Vec2 uv;
    eng::Vec4 color;     // multiplies the renderer's material colour
    eng::Vec3 emission;  // adds to the material's emission
    eng::Vec2 surface;   // metallic, roughness (the primitives: 0, 1, no highlight)
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

std::vector<GpuVertex> gpuVertices(const MeshData& shape);
std::vector<GpuVertex> gpuVertices(const eng::BakedMesh& baked);

// A vertex array whose attributes 3..9 read per-instance data from
// `instanceBuffer` (pointed at a run before each draw).
GpuMesh uploadMesh(const std::vector<GpuVertex>& vertices, const std::vector<std::uint32_t>& indices, GLuint instanceBuffer);
void freeMesh(GpuMesh& mesh);

// The slot of each model node in the renderer's mesh list, uploaded on first
// use; the model is held so its address stays its own while the slot lives.
class ModelMeshes {
public:
    int slot(eng::World& world, const eng::Model& model, int node, std::vector<GpuMesh>& meshes, GLuint instanceBuffer);

private:
    struct Entry {
        std::shared_ptr<const eng::Model> model;
        int slot;
    };
    std::map<std::pair<const eng::Model*, int>, Entry> slots_;
};

}  // namespace platform
