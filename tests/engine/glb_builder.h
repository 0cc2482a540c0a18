/*
 * Builds a small glTF model in memory and turns it into the bytes of a binary glTF file.
 * Materials, meshes and nodes are added in that order, since each call returns the index that the
 * next kind refers to. Vertex and index data are packed into one shared buffer as meshes are
 * added; bytes() then works out the scene's root nodes and serializes the lot. The static helpers
 * work on finished bytes instead, rewriting the JSON part while leaving the binary data as it was.
 */
#pragma once
// Small glTF binaries made in a test with the loader library's own writer:
// materials, meshes (positions, normals, colours, indices) and nodes.
#include <tiny_gltf.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gltest {

// The arrays are flat, and normals and colors, when given, must cover as many vertices as
// positions: mesh() takes the count from positions alone. Indices are 16 bits wide, which limits
// how many vertices a mesh can address.
struct GlbMesh {
    std::vector<float> positions;  // x, y, z per vertex, glTF axes
    std::vector<float> normals;    // optional
    std::vector<float> colors;     // optional, r, g, b, a per vertex
    std::vector<std::uint16_t> indices;
    int material = -1;
};

// A unit cube about the origin, faces wound counter-clockwise seen from
// outside, as glTF wants them.
inline GlbMesh cube(int material = -1) {
    // Corners are not shared between faces, which gives 24 vertices and 36 indices. Normals and
    // colors stay empty, so mesh() writes no attribute for them.
    GlbMesh m;
    m.material = material;
    const float faces[6][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                  {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& f : faces) {  // f = normal, u, v with u x v = normal
        // Index of the face's first corner: 0 for the first face, 4 for the second, 20 for the
        // last.
        const auto base = static_cast<std::uint16_t>(m.positions.size() / 3);
        // Corners go round the face in order, so 0, 1, 2 and 0, 2, 3 split it into two triangles
        // with the same winding. For the first face, su = sv = -1 gives (0.5, -0.5, -0.5).
        for (const auto& [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            for (int k = 0; k < 3; ++k) m.positions.push_back(0.5f * (f[0][k] + su * f[1][k] + sv * f[2][k]));
        for (int k : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + k));
    }
    return m;
}

class GlbBuilder {
public:
    GlbBuilder() {
        model_.asset.version = "2.0";
        // accessor() writes to buffers[0], so it has to exist before the first mesh.
        model_.buffers.emplace_back();
    }

    // baseColor is r, g, b, a and emissive r, g, b. The result is the value for GlbMesh::material.
    // Metallic defaults to 0 here, while glTF itself takes 1 when a file leaves it out.
    int material(const std::string& name, std::vector<double> baseColor, std::vector<double> emissive = {0, 0, 0},
                 double metallic = 0, double roughness = 1) {
        tinygltf::Material m;
        m.name = name;
        m.pbrMetallicRoughness.baseColorFactor = std::move(baseColor);
        m.pbrMetallicRoughness.metallicFactor = metallic;
        m.pbrMetallicRoughness.roughnessFactor = roughness;
        m.emissiveFactor = std::move(emissive);
        model_.materials.push_back(m);
        return static_cast<int>(model_.materials.size()) - 1;
    }

    int mesh(const GlbMesh& in) {
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.material = in.material;
        // Sizes are passed in bytes (4 per float, 2 per index) and counts in elements: a cube's 72
        // floats are 288 bytes and 24 vertices.
        const size_t n = in.positions.size() / 3;
        p.attributes["POSITION"] = accessor(in.positions.data(), in.positions.size() * 4, n, TINYGLTF_TYPE_VEC3,
                                            TINYGLTF_COMPONENT_TYPE_FLOAT);
        if (!in.normals.empty())
            p.attributes["NORMAL"] = accessor(in.normals.data(), in.normals.size() * 4, n, TINYGLTF_TYPE_VEC3,
                                              TINYGLTF_COMPONENT_TYPE_FLOAT);
        if (!in.colors.empty())
            p.attributes["COLOR_0"] = accessor(in.colors.data(), in.colors.size() * 4, n, TINYGLTF_TYPE_VEC4,
                                               TINYGLTF_COMPONENT_TYPE_FLOAT);
        // Without indices, p.indices keeps its default of -1 and the vertices are read in order,
        // three to a triangle.
        if (!in.indices.empty())
            p.indices = accessor(in.indices.data(), in.indices.size() * 2, in.indices.size(), TINYGLTF_TYPE_SCALAR,
                                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        tinygltf::Mesh m;
        m.primitives.push_back(p);
        model_.meshes.push_back(m);
        return static_cast<int>(model_.meshes.size()) - 1;
    }

    // Children are indices of other nodes, so they are normally added before their parent. An
    // empty translation, rotation or scale is left out of the file; a rotation is a quaternion in
    // glTF's x, y, z, w order.
    int node(const std::string& name, int mesh = -1, std::vector<double> translation = {}, std::vector<int> children = {},
             std::vector<double> rotation = {}, std::vector<double> scale = {}) {
        tinygltf::Node n;
        n.name = name;
        n.mesh = mesh;
        n.translation = std::move(translation);
        n.children = std::move(children);
        n.rotation = std::move(rotation);
        n.scale = std::move(scale);
        model_.nodes.push_back(n);
        return static_cast<int>(model_.nodes.size()) - 1;
    }

    // Changes made through this reach the next bytes() call, except to scenes and defaultScene,
    // which that call sets again.
    tinygltf::Model& raw() { return model_; }

    std::vector<std::uint8_t> bytes() {
        tinygltf::Scene scene;
        // Marks every node that some other node lists, and the unmarked ones become the scene's
        // roots. With node 1 the parent of node 0, only 1 is listed. Child indices must lie within
        // nodes, as they index this vector directly.
        std::vector<char> child(model_.nodes.size(), 0);
        for (const auto& n : model_.nodes)
            for (int c : n.children) child[static_cast<size_t>(c)] = 1;
        for (size_t i = 0; i < child.size(); ++i)
            if (!child[i]) scene.nodes.push_back(static_cast<int>(i));
        // Assigned, not appended, so calling bytes() again doesn't pile up scenes.
        model_.scenes = {scene};
        model_.defaultScene = 0;
        std::ostringstream out;
        tinygltf::TinyGLTF writer;
        // The two flags ask for compact JSON and for the binary container.
        writer.WriteGltfSceneToStream(&model_, out, false, true);
        const std::string s = out.str();
        return {s.begin(), s.end()};
    }

    void write(const std::filesystem::path& path) { save(path, bytes()); }

    // The same file with its JSON chunk changed by `edit` (what a hand-made or
    // hostile file could say that the writer never would).
    template <class Edit>
    static std::vector<std::uint8_t> withJson(const std::vector<std::uint8_t>& glb, Edit edit) {
        // The edit must take the json by reference for its changes to count. The new text may be
        // of another length, which withJsonText allows for.
        return withJsonText(glb, [&](std::string& text) {
            auto json = nlohmann::json::parse(text);
            edit(json);
            text = json.dump();
        });
    }

    // The same with the JSON chunk's text changed as text (nesting no JSON library
    // would write back).
    template <class Edit>
    static std::vector<std::uint8_t> withJsonText(const std::vector<std::uint8_t>& glb, Edit edit) {
        // A binary glTF opens with a 12 byte header, then the first chunk's length at 12, its type
        // at 16 and the JSON text from 20. The input must be whole up to the end of that chunk.
        std::uint32_t jsonLength;
        std::memcpy(&jsonLength, &glb[12], 4);
        std::string text(glb.begin() + 20, glb.begin() + 20 + jsonLength);
        // The text handed over may end in padding spaces. Chunks must end on a 4 byte boundary, so
        // the edited text is padded again: 30 bytes become 32.
        edit(text);
        while (text.size() % 4) text += ' ';
        std::vector<std::uint8_t> out(glb.begin(), glb.begin() + 12);
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        put32(static_cast<std::uint32_t>(text.size()));
        put32(0x4E4F534Au);
        out.insert(out.end(), text.begin(), text.end());
        // Skips the old text, rounded up to 4 bytes, and copies what follows unchanged: for a
        // length of 30 the copy starts at 20 + 32 = 52.
        out.insert(out.end(), glb.begin() + 20 + ((jsonLength + 3) & ~3u), glb.end());
        const auto total = static_cast<std::uint32_t>(out.size());
        // The header's total length, at byte 8, counts the whole file, so it can only be set once
        // everything is in place.
        std::memcpy(&out[8], &total, 4);
        return out;
    }

    static void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& b) {
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps newline translation from altering the bytes on platforms that do it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

private:
    // Copies the data into the buffer behind a view of its own, so the caller's arrays may go away
    // afterwards. bytes must equal count times the element size.
    int accessor(const void* data, size_t bytes, size_t count, int type, int componentType) {
        // The buffer is padded before each block so that it starts on a 4 byte boundary: after
        // three indices, 6 bytes, the next starts at 8.
        auto& bin = model_.buffers[0].data;
        while (bin.size() % 4) bin.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = bin.size();
        v.byteLength = bytes;
        bin.resize(bin.size() + bytes);
        // Copied through a fresh data() pointer, since the resize may have moved the storage.
        std::memcpy(bin.data() + v.byteOffset, data, bytes);
        model_.bufferViews.push_back(v);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(model_.bufferViews.size()) - 1;
        a.byteOffset = 0;
        a.count = count;
        a.type = type;
        a.componentType = componentType;
        a.normalized = false;
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    // Every index handed out is a position in one of this model's vectors. The builder only
    // appends to those, so earlier indices stay valid.
    tinygltf::Model model_;
};

}  // namespace gltest
