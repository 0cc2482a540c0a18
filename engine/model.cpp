#include "engine/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/json_io.h"
#include "engine/log.h"
#include "engine/storage.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

constexpr std::size_t kMaxModelBytes = 32u << 20;    // far above any low-poly kit
constexpr std::size_t kMaxElements = 1u << 22;       // vertices or indices of one primitive
constexpr int kMaxNodeDepth = 64;
constexpr int kMaxJsonDepth = 64;  // a glTF file nests a handful of levels; extras add a few
// The library holds every JSON value as a node of its own, about a hundred times the text's
// size, so the text is bounded apart from the buffers (the largest shipped file has 59 KB).
constexpr std::uint64_t kMaxJsonBytes = 1u << 20;

// Thrown by the reading helpers and caught in parseModel, where its text becomes *error.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Copied with memcpy because p may not be aligned for a 32-bit read.
std::uint32_t readU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;  // glb is little-endian, as is every machine we ship on
}

// The container's own lengths are checked before the library reads a byte of
// it, so a truncated or lying header fails here with a plain reason.
void checkContainer(const std::vector<std::uint8_t>& b) {
    if (b.size() < 20) throw ModelError("too short for a glTF binary (" + std::to_string(b.size()) + " bytes)");
    if (std::memcmp(b.data(), "glTF", 4) != 0) throw ModelError("not a glTF binary (no \"glTF\" magic)");
    if (readU32(&b[4]) != 2) throw ModelError("glTF binary version " + std::to_string(readU32(&b[4])) + ", not 2");
    if (readU32(&b[8]) != b.size())
        throw ModelError("header says " + std::to_string(readU32(&b[8])) + " bytes, the file has " + std::to_string(b.size()));
    const std::uint64_t jsonLength = readU32(&b[12]);
    if (readU32(&b[16]) != 0x4E4F534Au || jsonLength == 0 || 20 + jsonLength > b.size())
        throw ModelError("the JSON chunk is missing or runs past the end");
    if (jsonLength > kMaxJsonBytes)
        throw ModelError("a JSON chunk of more than " + std::to_string(kMaxJsonBytes >> 20) + " MB (" +
                         std::to_string(jsonLength) + " bytes)");
    std::uint64_t at = 20 + ((jsonLength + 3) & ~std::uint64_t{3});
    while (at + 8 <= b.size()) {
        const std::uint64_t len = readU32(&b[at]);
        if (at + 8 + len > b.size()) throw ModelError("a chunk runs past the end of the file");
        at += 8 + ((len + 3) & ~std::uint64_t{3});
    }
}

// The library's reader turns nested JSON into its own values by recursion, one
// call per level, so a file of a few kilobytes nested thousands deep runs it out
// of stack: the depth is counted first.
void checkJsonDepth(const std::vector<std::uint8_t>& b) {
    const std::string_view json(reinterpret_cast<const char*>(b.data()) + 20, readU32(&b[12]));
    if (jsonNestsDeeper(json, kMaxJsonDepth)) throw ModelError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

// A .glb carries its buffers; nothing outside it is ever opened.
bool noFileExists(const std::string&, void*) { return false; }
std::string keepPath(const std::string& p, void*) { return p; }
// The message is appended to the library's error text, so it can appear in the reason parseModel
// reports.
bool refuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refused external file '" + path + "': a model must be self-contained\n";
    return false;
}
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written\n";
    return false;
}
// Textures are not drawn; their bytes are left alone.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// Reads one accessor as floats (normalised integers become [0, 1] / [-1, 1]),
// `width` numbers per element, every offset checked against its buffer.
class Accessors {
public:
    // Keeps a reference, and locate returns pointers into the model's buffers, so the tinygltf
    // model must outlive this object and stay unchanged while it is used.
    explicit Accessors(const tinygltf::Model& m) : m_(m) {}

    // The result holds count * width numbers. The one mismatch accepted is a three-part element
    // read at width 4, which lets RGB colours be read as RGBA.
    std::vector<float> floats(int index, int width, const char* what) const {
        const auto& [a, base, stride] = locate(index, what);
        const int n = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a->type));
        if (n != width && !(width == 4 && n == 3)) throw ModelError(std::string(what) + ": unexpected element type");
        // Filled with 1 so that a missing fourth part reads as opaque: RGB (0.2, 0.4, 0.6) comes
        // out as (0.2, 0.4, 0.6, 1).
        std::vector<float> out(a->count * static_cast<std::size_t>(width), 1.0f);
        for (std::size_t i = 0; i < a->count; ++i)
            for (int c = 0; c < n; ++c) out[i * width + c] = component(*a, base + i * stride, c);
        return out;
    }

    // Widens 8, 16 and 32-bit indices to 32 bits. Each one is checked against vertexCount, because
    // bakeNode later copies them without checking again.
    std::vector<std::uint32_t> indices(int index, std::size_t vertexCount) const {
        const auto& [a, base, stride] = locate(index, "indices");
        if (a->type != TINYGLTF_TYPE_SCALAR) throw ModelError("indices: not scalars");
        std::vector<std::uint32_t> out(a->count);
        for (std::size_t i = 0; i < a->count; ++i) {
            const std::uint8_t* p = base + i * stride;
            std::uint32_t v = 0;
            switch (a->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t s; std::memcpy(&s, p, 2); v = s; break; }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, p, 4); break;
                default: throw ModelError("indices: not unsigned integers");
            }
            if (v >= vertexCount) throw ModelError("an index points past the vertices");
            out[i] = v;
        }
        return out;
    }

    std::size_t count(int index, const char* what) const { return std::get<0>(locate(index, what))->count; }

private:
    // Follows accessor, buffer view and buffer, checking each link before using it. It returns the
    // accessor, the address of its first element and the distance in bytes between elements;
    // callers may then read count elements without further range checks.
    std::tuple<const tinygltf::Accessor*, const std::uint8_t*, std::size_t> locate(int index, const char* what) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size()) throw ModelError(std::string(what) + ": no such accessor");
        const auto& a = m_.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) throw ModelError(std::string(what) + ": sparse accessors are not read");
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_.bufferViews.size())
            throw ModelError(std::string(what) + ": no buffer view");
        const auto& v = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m_.buffers.size()) throw ModelError(std::string(what) + ": no buffer");
        const auto& data = m_.buffers[static_cast<std::size_t>(v.buffer)].data;
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        const int n = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (size <= 0 || n <= 0) throw ModelError(std::string(what) + ": unknown component type");
        // The cap also limits the vectors that floats and indices allocate from this count, which
        // comes from the file.
        if (a.count > kMaxElements) throw ModelError(std::string(what) + ": too many elements");
        const std::size_t element = static_cast<std::size_t>(size) * static_cast<std::size_t>(n);
        // A stride of zero means tightly packed: three floats per element give a stride of 12.
        const std::size_t stride = v.byteStride ? v.byteStride : element;
        // The offset is compared first, so the subtraction after it cannot wrap below zero.
        if (stride < element || v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
            throw ModelError(std::string(what) + ": buffer view outside its buffer");
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 16 need 2 * 16 + 12 = 44 bytes, not 48. An empty accessor has nothing to read and
        // skips the test.
        if (a.count > 0 && (a.byteOffset > v.byteLength || (a.count - 1) * stride + element > v.byteLength - a.byteOffset))
            throw ModelError(std::string(what) + ": accessor outside its buffer view");
        return {&a, data.data() + v.byteOffset + a.byteOffset, stride};
    }

    // Integer types are scaled whether or not the accessor is marked as normalised. Signed types
    // have one value beyond -1, since -128 / 127 is about -1.008, hence the max. A float that is
    // infinite or not a number becomes 0, so it cannot spread through the later transforms.
    static float component(const tinygltf::Accessor& a, const std::uint8_t* p, int c) {
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p + 4 * c, 4); return std::isfinite(f) ? f : 0.0f; }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[c] / 255.0f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t s; std::memcpy(&s, p + 2 * c, 2); return s / 65535.0f; }
            case TINYGLTF_COMPONENT_TYPE_BYTE: return std::max(static_cast<std::int8_t>(p[c]) / 127.0f, -1.0f);
            case TINYGLTF_COMPONENT_TYPE_SHORT: { std::int16_t s; std::memcpy(&s, p + 2 * c, 2); return std::max(s / 32767.0f, -1.0f); }
            default: throw ModelError("an attribute of a type that is not read");
        }
    }

    const tinygltf::Model& m_;
};

// A file's vertex and index data counted as it is spent: an accessor once for each
// primitive that reads it (each decodes its own copy), a mesh once for each bake
// that holds it. The 32 MB file cap bounds none of that, since one accessor can be
// named any number of times. Each amount is refused before it is spent.
class DataBudget {
public:
    static constexpr std::uint64_t kDecodedVertex = 2 * sizeof(Vec3) + sizeof(Color);  // position, normal, colour
    static constexpr std::uint64_t kBakedVertex = sizeof(BakedVertex);
    static constexpr std::uint64_t kIndex = sizeof(std::uint32_t);

    void spend(std::uint64_t bytes, const std::string& what) {
        if (bytes > kMaxModelData - spent_)
            throw ModelError(what + " take more than " + std::to_string(kMaxModelData >> 20) + " MB of vertex and index data");
        spent_ += bytes;
    }
    std::uint64_t spent() const { return spent_; }

private:
    std::uint64_t spent_ = 0;
};

struct PrimitiveSize {
    std::uint64_t vertices = 0, indices = 0;
};

// From the accessors' own counts, before a byte is decoded; one past the element cap
// stands for anything larger, so no product overflows (such an accessor is refused).
PrimitiveSize sizeOf(const tinygltf::Model& m, const tinygltf::Primitive& p) {
    const auto count = [&](int a) -> std::uint64_t {
        if (a < 0 || static_cast<std::size_t>(a) >= m.accessors.size()) return 0;
        return std::min<std::uint64_t>(m.accessors[static_cast<std::size_t>(a)].count, kMaxElements + 1);
    };
    auto pos = p.attributes.find("POSITION");
    const std::uint64_t vertices = pos == p.attributes.end() ? 0 : count(pos->second);
    return {vertices, p.indices >= 0 ? count(p.indices) : vertices};
}

bool isFloat(double v) { return std::abs(v) <= std::numeric_limits<float>::max(); }  // false for NaN too

// A colour or factor the file spells out of a float's range reads as its default.
float toFloat(double v, float fallback) { return isFloat(v) ? static_cast<float>(v) : fallback; }
float at(const std::vector<double>& v, std::size_t i, float fallback) { return i < v.size() ? toFloat(v[i], fallback) : fallback; }

// glTF colours are linear light; the engine's colours (materials.json, the
// shader's output) are display values, so they are encoded once here.
float display(float linear) {
    // The clamp keeps pow away from negative input. As an example of the curve below, linear 0.5
    // is encoded as about 0.735.
    const float c = std::clamp(linear, 0.0f, 1.0f);
    if (c >= 1) return 1;  // exactly: white stays white
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
// Alpha is coverage, not light, so it is clamped but not encoded.
Color display(Color c) { return {display(c.r), display(c.g), display(c.b), std::clamp(c.a, 0.0f, 1.0f)}; }

// glTF is right-handed with its right along -X; the engine's right is +x.
Vec3 mirrored(float x, float y, float z) { return {-x, y, z}; }

// A placement past a float's range would put every vertex under it at infinity.
float placement(const tinygltf::Node& n, const std::vector<double>& v, std::size_t i, float fallback, const char* what) {
    if (i >= v.size()) return fallback;
    if (!isFloat(v[i])) throw ModelError("node '" + n.name + "' has a " + what + " that is not a finite number");
    return static_cast<float>(v[i]);
}

ModelNode readNode(const tinygltf::Node& n) {
    ModelNode out;
    out.name = n.name;
    out.mesh = n.mesh;
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = placement(n, n.matrix, static_cast<std::size_t>(i), 0, "matrix");
        const Mat4 s = glm::scale(Mat4(1), Vec3(-1, 1, 1));
        m = s * m * s;
        Vec3 skew;
        Vec4 perspective;
        if (!glm::decompose(m, out.scale, out.rotation, out.position, skew, perspective)) {
            out.position = Vec3(0);
            out.rotation = Quat(1, 0, 0, 0);
            out.scale = Vec3(1);
        }
        out.rotation = glm::normalize(out.rotation);
        // Finite entries can still decompose into infinite parts.
        const float parts[] = {out.position.x, out.position.y, out.position.z, out.scale.x, out.scale.y, out.scale.z,
                               out.rotation.w, out.rotation.x, out.rotation.y, out.rotation.z};
        if (!std::all_of(std::begin(parts), std::end(parts), [](float f) { return std::isfinite(f); }))
            throw ModelError("node '" + n.name + "' has a matrix that is not a finite placement");
        return out;
    }
    out.position = mirrored(placement(n, n.translation, 0, 0, "translation"), placement(n, n.translation, 1, 0, "translation"),
                            placement(n, n.translation, 2, 0, "translation"));
    if (n.rotation.size() == 4) {
        // Mirroring X keeps the x part of a rotation and turns the y and z parts the other way.
        Quat q(placement(n, n.rotation, 3, 1, "rotation"), placement(n, n.rotation, 0, 0, "rotation"),
               -placement(n, n.rotation, 1, 0, "rotation"), -placement(n, n.rotation, 2, 0, "rotation"));
        // Brought within 1 first, so the length of a huge one does not overflow.
        const float largest = std::max({std::abs(q.w), std::abs(q.x), std::abs(q.y), std::abs(q.z)});
        if (largest > 1) q = q / largest;
        out.rotation = glm::length(q) > 1e-6f ? glm::normalize(q) : Quat(1, 0, 0, 0);
    }
    out.scale = {placement(n, n.scale, 0, 1, "scale"), placement(n, n.scale, 1, 1, "scale"), placement(n, n.scale, 2, 1, "scale")};
    return out;
}

// Positions are required; normals and colours are optional and stay empty when absent, which
// bakeNode handles per vertex. On return the indices are whole triangles that point inside
// positions.
ModelPrimitive readPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const Accessors& acc) {
    ModelPrimitive out;
    // A material index outside the list becomes -1, for which bakeNode uses a default
    // ModelMaterial.
    out.material = p.material >= 0 && static_cast<std::size_t>(p.material) < m.materials.size() ? p.material : -1;
    const auto attr = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int pos = attr("POSITION");
    if (pos < 0) throw ModelError("a primitive without POSITION");
    const auto xyz = acc.floats(pos, 3, "POSITION");
    const std::size_t count = xyz.size() / 3;
    for (std::size_t i = 0; i < count; ++i) out.positions.push_back(mirrored(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]));
    if (const int nor = attr("NORMAL"); nor >= 0) {
        // Attributes are matched by vertex number, so a shorter list would make the loop below
        // read past its end.
        if (acc.count(nor, "NORMAL") != count) throw ModelError("NORMAL and POSITION counts differ");
        const auto n = acc.floats(nor, 3, "NORMAL");
        for (std::size_t i = 0; i < count; ++i) out.normals.push_back(mirrored(n[3 * i], n[3 * i + 1], n[3 * i + 2]));
    }
    if (const int col = attr("COLOR_0"); col >= 0) {
        if (acc.count(col, "COLOR_0") != count) throw ModelError("COLOR_0 and POSITION counts differ");
        const auto c = acc.floats(col, 4, "COLOR_0");
        for (std::size_t i = 0; i < count; ++i) out.colors.push_back(display(Color{c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3]}));
    }
    // Without an index list the vertices are taken in order: six vertices give 0 to 5, which is
    // two triangles.
    if (p.indices >= 0) out.indices = acc.indices(p.indices, count);
    else
        for (std::uint32_t i = 0; i < count; ++i) out.indices.push_back(i);
    // Integer division drops an incomplete last triangle: 7 indices become 6. The swap below reads
    // i + 2 and needs this.
    out.indices.resize(out.indices.size() / 3 * 3);
    // Mirroring turned every triangle inside out; wind them back.
    for (std::size_t i = 0; i < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    return out;
}

// Records each node's depth (-1: not reached from a root).
void checkTree(const Model& m, int node, int depth, std::vector<int>& depths) {
    if (depth > kMaxNodeDepth) throw ModelError("nodes nested deeper than " + std::to_string(kMaxNodeDepth));
    if (depths[static_cast<std::size_t>(node)] >= 0) throw ModelError("node '" + m.nodes[static_cast<std::size_t>(node)].name + "' has two parents or is its own ancestor");
    depths[static_cast<std::size_t>(node)] = depth;
    for (int c : m.nodes[static_cast<std::size_t>(node)].children) checkTree(m, c, depth + 1, depths);
}

// Whether a box of half-size `extent` about the origin stays within a float's range
// under `m`, with room for the bake's own rounding.
bool placesFinitely(const Mat4& m, float extent) {
    for (int r = 0; r < 3; ++r) {
        const float reach = (std::abs(m[0][r]) + std::abs(m[1][r]) + std::abs(m[2][r])) * extent + std::abs(m[3][r]);
        if (!(reach <= std::numeric_limits<float>::max() / 2)) return false;
    }
    return true;
}

}  // namespace

// Applied to a point from right to left: scale, then rotation, then translation.
Mat4 ModelNode::local() const { return glm::translate(Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale); }

// With duplicate names the lowest index wins; -1 means no such node.
int Model::findNode(std::string_view nodeName) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const Model> parseModel(const std::string& name, const std::vector<std::uint8_t>& bytes, std::string* error) {
    try {
        if (bytes.size() > kMaxModelBytes) throw ModelError("larger than " + std::to_string(kMaxModelBytes >> 20) + " MB");
        checkContainer(bytes);
        checkJsonDepth(bytes);
        tinygltf::TinyGLTF reader;
        reader.SetFsCallbacks({&noFileExists, &keepPath, &refuseRead, &refuseWrite, nullptr});
        reader.SetImageLoader(&skipImage, nullptr);
        tinygltf::Model g;
        std::string err, warn;
        if (!reader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), ""))
            throw ModelError(err.empty() ? "unreadable glTF" : err.substr(0, err.find_last_not_of(" \n") + 1));
        if (!warn.empty()) logWarning("model '" + name + "': " + warn);

        auto out = std::make_shared<Model>();
        out->name = name;
        for (const auto& gm : g.materials) {
            ModelMaterial mm;
            mm.name = gm.name;
            const auto& bc = gm.pbrMetallicRoughness.baseColorFactor;
            mm.baseColor = display(Color{at(bc, 0, 1), at(bc, 1, 1), at(bc, 2, 1), at(bc, 3, 1)});
            float strength = 1;  // KHR_materials_emissive_strength: glow brighter than 1
            if (auto ext = gm.extensions.find("KHR_materials_emissive_strength"); ext != gm.extensions.end() &&
                ext->second.Has("emissiveStrength") && ext->second.Get("emissiveStrength").IsNumber())
                strength = static_cast<float>(std::clamp(ext->second.Get("emissiveStrength").GetNumberAsDouble(), 0.0, 16.0));
            const auto& ef = gm.emissiveFactor;
            mm.emissive = display(Color{at(ef, 0, 0) * strength, at(ef, 1, 0) * strength, at(ef, 2, 0) * strength, 1});
            mm.metallic = static_cast<float>(std::clamp(gm.pbrMetallicRoughness.metallicFactor, 0.0, 1.0));
            mm.roughness = static_cast<float>(std::clamp(gm.pbrMetallicRoughness.roughnessFactor, 0.0, 1.0));
            out->materials.push_back(mm);
        }
        const Accessors acc(g);
        DataBudget budget;
        std::vector<std::uint64_t> bakedBytes;  // of each mesh, where one bake holds it
        std::vector<float> extents;             // each mesh's largest coordinate
        for (const auto& gm : g.meshes) {
            std::vector<ModelPrimitive> prims;
            std::uint64_t baked = 0;
            float extent = 0;
            for (const auto& p : gm.primitives) {
                // Points and lines have no faces to shade.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
                const PrimitiveSize size = sizeOf(g, p);
                budget.spend(size.vertices * DataBudget::kDecodedVertex + size.indices * DataBudget::kIndex, "its primitives");
                prims.push_back(readPrimitive(g, p, acc));
                baked += prims.back().positions.size() * DataBudget::kBakedVertex + prims.back().indices.size() * DataBudget::kIndex;
                for (const Vec3& v : prims.back().positions) extent = std::max({extent, std::abs(v.x), std::abs(v.y), std::abs(v.z)});
            }
            out->meshes.push_back(std::move(prims));
            bakedBytes.push_back(baked);
            extents.push_back(extent);
        }
        for (const auto& gn : g.nodes) out->nodes.push_back(readNode(gn));
        const int nodeCount = static_cast<int>(out->nodes.size());
        for (int i = 0; i < nodeCount; ++i) {
            auto& n = out->nodes[static_cast<std::size_t>(i)];
            if (n.mesh >= static_cast<int>(out->meshes.size())) throw ModelError("node '" + n.name + "' names a mesh that is not there");
            for (int c : g.nodes[static_cast<std::size_t>(i)].children) {
                if (c < 0 || c >= nodeCount) throw ModelError("node '" + n.name + "' names a child that is not there");
                auto& child = out->nodes[static_cast<std::size_t>(c)];
                if (child.parent >= 0 || c == i) throw ModelError("node '" + child.name + "' has two parents or is its own ancestor");
                child.parent = i;
                n.children.push_back(c);
            }
        }
        std::vector<int> depths(out->nodes.size(), -1);
        for (int i = 0; i < nodeCount; ++i)
            if (out->nodes[static_cast<std::size_t>(i)].parent < 0) checkTree(*out, i, 0, depths);
        if (std::find(depths.begin(), depths.end(), -1) != depths.end()) throw ModelError("nodes that form a loop");
        // A renderer may draw any node, or the whole file: a node's mesh is in its own
        // bake, in each of its ancestors' and in the whole file's. Each of those frames
        // must keep the mesh's vertices finite. The budget bounds this walk too: a node
        // costs its depth's worth of bakes of a mesh that is not empty.
        for (int i = 0; i < nodeCount; ++i) {
            const ModelNode& n = out->nodes[static_cast<std::size_t>(i)];
            if (n.mesh < 0 || bakedBytes[static_cast<std::size_t>(n.mesh)] == 0) continue;
            const auto bakes = static_cast<std::uint64_t>(depths[static_cast<std::size_t>(i)]) + 2;
            budget.spend(bakes * bakedBytes[static_cast<std::size_t>(n.mesh)], "its nodes' meshes as drawn");
            Mat4 frame(1);
            for (int k = i; k >= 0; k = out->nodes[static_cast<std::size_t>(k)].parent) {
                frame = out->nodes[static_cast<std::size_t>(k)].local() * frame;
                if (!placesFinitely(frame, extents[static_cast<std::size_t>(n.mesh)]))
                    throw ModelError("node '" + n.name + "' is placed beyond a float's range");
            }
        }
        out->dataBytes = budget.spent();
        return out;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// A node index bakes that node and its descendants in the node's own space, leaving out its own
// transform so the caller can place it. A negative index bakes the whole model, with the roots'
// transforms applied. An index past the end gives an empty mesh.
BakedMesh bakeNode(const Model& model, int node) {
    BakedMesh out;
    if (node >= static_cast<int>(model.nodes.size())) return out;
    // A node still to visit, with the matrix from its space to the space of the result.
    struct Item {
        int node;
        Mat4 toRoot;
    };
    std::vector<Item> stack;
    if (node >= 0) stack.push_back({node, Mat4(1)});
    else
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].parent < 0) stack.push_back({static_cast<int>(i), model.nodes[i].local()});
    // A model built in code is not checked for loops; a file's is.
    for (std::size_t visits = 0; !stack.empty() && visits <= model.nodes.size(); ++visits) {
        // A tree needs one visit per node, so the visit limit in the loop is not reached by a
        // model that parseModel accepted.
        const Item it = stack.back();
        stack.pop_back();
        const ModelNode& n = model.nodes[static_cast<std::size_t>(it.node)];
        // Children are queued before the mesh test below, since a node without a mesh may still
        // carry children that have one.
        for (int c : n.children) stack.push_back({c, it.toRoot * model.nodes[static_cast<std::size_t>(c)].local()});
        if (n.mesh < 0) continue;
        // Normals need the inverse transpose to stay at right angles to a stretched surface. With
        // scale (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0) and the surface direction (1, -1,
        // 0) becomes (2, -1, 0); their dot product is still 0.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.toRoot)));
        // A negative determinant, as from scale (-1, 1, 1), turns triangles inside out; the index
        // loop swaps two corners to restore the winding.
        const bool flipped = glm::determinant(glm::mat3(it.toRoot)) < 0;
        for (const ModelPrimitive& p : model.meshes[static_cast<std::size_t>(n.mesh)]) {
            const ModelMaterial mat = p.material >= 0 ? model.materials[static_cast<std::size_t>(p.material)] : ModelMaterial{};
            // Primitives share one vertex list, so their indices are shifted by what is already
            // there: after 24 vertices, index 0 of the next primitive becomes 24.
            const auto first = static_cast<std::uint32_t>(out.vertices.size());
            for (std::size_t i = 0; i < p.positions.size(); ++i) {
                BakedVertex v;
                v.position = Vec3(it.toRoot * Vec4(p.positions[i], 1));
                // A vertex without a normal, or whose normal collapses to zero length, points up,
                // so the normalise below does not divide by zero.
                const Vec3 nrm = i < p.normals.size() ? normalMatrix * p.normals[i] : Vec3(0, 1, 0);
                v.normal = glm::length(nrm) > 1e-12f ? glm::normalize(nrm) : Vec3(0, 1, 0);
                const Color c = i < p.colors.size() ? p.colors[i] : Color{};
                // Vertex colour tints the material colour by multiplication, on values already
                // encoded for display; a vertex without one uses the default white.
                v.color = {mat.baseColor.r * c.r, mat.baseColor.g * c.g, mat.baseColor.b * c.b, mat.baseColor.a * c.a};
                v.emission = {mat.emissive.r, mat.emissive.g, mat.emissive.b};
                v.metallic = mat.metallic;
                v.roughness = mat.roughness;
                out.vertices.push_back(v);
            }
            for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
                out.indices.push_back(first + p.indices[i]);
                out.indices.push_back(first + p.indices[i + (flipped ? 2 : 1)]);
                out.indices.push_back(first + p.indices[i + (flipped ? 1 : 2)]);
            }
        }
    }
    return out;
}

// ---- the library

ModelLibrary::ModelLibrary(const std::vector<fs::path>& roots) {
    for (const fs::path& root : roots) {
        // With an error code the iterator does not throw when it is opened, so a root without a
        // models folder adds nothing.
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(root / "models", ec)) {
            if (entry.path().extension() != ".glb" || !entry.is_regular_file(ec)) continue;
            // The key is the file name without its extension: "tree.glb" is stored under "tree".
            catalogue_[entry.path().stem().string()] = entry.path();  // later roots win
        }
    }
}

// The pointer must not be null. Assignment replaces what get cached under that name, a remembered
// failure included; pointers already handed out still refer to the older model.
void ModelLibrary::define(std::shared_ptr<const Model> model) {
    // Copied first, because the move on the next line empties the pointer that the name is read
    // through.
    const std::string name = model->name;
    byName_[name] = std::move(model);
}

// insert reports whether the pair of model and node is new, so a lookup repeated each frame logs a
// missing node only once.
int ModelLibrary::findNode(const Model& model, std::string_view node) {
    const int i = model.findNode(node);
    if (i < 0 && missingNodes_.insert(model.name + "/" + std::string(node)).second)
        logError("model '" + model.name + "' has no node '" + std::string(node) + "'; drawing its fallback shape");
    return i;
}

std::shared_ptr<const Model> ModelLibrary::get(std::string_view name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    std::shared_ptr<const Model> model;
    const std::string key(name);
    auto entry = isPlainFileName(name) ? catalogue_.find(name) : catalogue_.end();
    if (entry == catalogue_.end()) {
        logError("model '" + key + "' not found under models/ of any asset root; drawing its fallback shape");
    } else {
        std::string error;
        std::ifstream in(entry->second, std::ios::binary);
        std::error_code ec;
        const auto size = fs::file_size(entry->second, ec);
        if (!in || ec) error = "cannot be read";
        else if (size > kMaxModelBytes) error = "larger than " + std::to_string(kMaxModelBytes >> 20) + " MB";
        else {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!in) error = "cannot be read";
            else model = parseModel(key, bytes, &error);
            if (model && model->dataBytes > kMaxLibraryData - held_) {
                error = "with the models already read, more than " + std::to_string(kMaxLibraryData >> 20) + " MB of vertex and index data";
                model = nullptr;
            }
            if (model) held_ += model->dataBytes;
        }
        if (!model) logError("model '" + key + "' (" + entry->second.string() + "): " + error + "; drawing its fallback shape");
    }
    byName_.emplace(key, model);
    return model;
}

}  // namespace eng
