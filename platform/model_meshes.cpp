/*
 * Turns primitive shapes and baked model nodes into one vertex format and uploads them as vertex
 * arrays ready for instanced drawing. The two gpuVertices overloads fill in what their source
 * lacks, and uploadMesh makes the GL objects. ModelMeshes::slot ties these together for models: it
 * bakes and uploads a node on first request, then answers from its map. Slots are indices into the
 * caller's mesh list, so entries must not be removed or reordered while the map is in use.
 */
#include "platform/model_meshes.h"

#include <cstddef>

#include "engine/world.h"
#include "platform/gl_util.h"

namespace platform {

std::vector<GpuVertex> gpuVertices(const MeshData& shape) {
    std::vector<GpuVertex> out;
    out.reserve(shape.vertices.size());
    for (const MeshVertex& v : shape.vertices) out.push_back({v.position, v.normal, v.uv, {1, 1, 1, 1}, {0, 0, 0}, {0, 1}});
    return out;
}

std::vector<GpuVertex> gpuVertices(const eng::BakedMesh& baked) {
    std::vector<GpuVertex> out;
    out.reserve(baked.vertices.size());
    for (const eng::BakedVertex& v : baked.vertices) out.push_back({v.position, v.normal, {0, 0}, v.color, v.emission, {v.metallic, v.roughness}});
    return out;
}

GpuMesh uploadMesh(const std::vector<GpuVertex>& vertices, const std::vector<std::uint32_t>& indices, GLuint instanceBuffer) {
    GpuMesh g;
    // The vertex array records the attribute pointers and the index buffer binding made while it
    // is bound, so it is bound first and released last.
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(), GL_STATIC_DRAW);
    floatAttribute(0, 3, sizeof(GpuVertex), offsetof(GpuVertex, position));
    floatAttribute(1, 3, sizeof(GpuVertex), offsetof(GpuVertex, normal));
    floatAttribute(2, 2, sizeof(GpuVertex), offsetof(GpuVertex, uv));
    floatAttribute(10, 4, sizeof(GpuVertex), offsetof(GpuVertex, color));
    floatAttribute(11, 3, sizeof(GpuVertex), offsetof(GpuVertex, emission));
    floatAttribute(12, 2, sizeof(GpuVertex), offsetof(GpuVertex, surface));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Enabled with a divisor of 1, these advance once per instance instead of once per vertex.
    // Their pointers are not set here and must be before the first draw.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

void freeMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    // Zeroing the names makes a second call harmless, since GL ignores deletion of name 0.
    g = {};
}

int ModelMeshes::slot(eng::World& world, const eng::Model& model, int node, std::vector<GpuMesh>& meshes, GLuint instanceBuffer) {
    // The key is the model's address plus the node, so two nodes of one model get separate slots.
    const auto key = std::make_pair(&model, node);
    if (auto it = slots_.find(key); it != slots_.end()) return it->second.slot;
    const eng::BakedMesh baked = eng::bakeNode(model, node);
    meshes.push_back(uploadMesh(gpuVertices(baked), baked.indices, instanceBuffer));
    Entry e{world.models().get(model.name), static_cast<int>(meshes.size()) - 1};
    slots_.emplace(key, std::move(e));
    return static_cast<int>(meshes.size()) - 1;
}

}  // namespace platform
