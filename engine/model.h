#pragma once
// Models: glTF 2.0 binary files (models/NAME.glb under the asset roots) with
// their node hierarchy, triangle meshes, vertex colours and materials. Kept
// headless, so tests read what the platform will draw.
//
// Axes: a glTF asset faces +Z with +Y up and its right along -X; the loader
// mirrors X, so the model's front is the engine's +z and its right +x.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

struct ModelMaterial {
    std::string name;
    Color baseColor{1, 1, 1, 1};    // baseColorFactor
    Color emissive{0, 0, 0, 1};     // emissiveFactor
    float metallic = 1, roughness = 1;
};

struct ModelPrimitive {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;        // empty when the file has none
    std::vector<Color> colors;        // COLOR_0, empty when absent
    std::vector<std::uint32_t> indices;  // triangles
    int material = -1;                // index into Model::materials, -1 the glTF default
};

struct ModelNode {
    std::string name;
    Vec3 position{0, 0, 0};  // local, already in engine axes
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    int mesh = -1;
    int parent = -1;
    std::vector<int> children;
    Mat4 local() const;
};

struct Model {
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<std::vector<ModelPrimitive>> meshes;
    std::vector<ModelMaterial> materials;
    // Vertex and index bytes a file costs: decoded, plus every bake a renderer could
    // ask for (each node's subtree and the whole file). 0 for a model built in code.
    std::uint64_t dataBytes = 0;

    int findNode(std::string_view nodeName) const;  // -1 when absent
};

// One node's subtree flattened into the node's own frame: the node's own
// transform dropped, its children's applied (node -1: every root, placed).
// Metallic and roughness ride along for the highlight. Colour is base colour x COLOR_0,
// emission the material's emissive factor.
struct BakedVertex {
    Vec3 position;
    Vec3 normal;
    Vec4 color;
    Vec3 emission;
    float metallic = 0, roughness = 1;  // the sun's highlight: its tint and its spread
};

struct BakedMesh {
    std::vector<BakedVertex> vertices;
    std::vector<std::uint32_t> indices;  // wound like the primitive shapes (outward cross product)
};

BakedMesh bakeNode(const Model& model, int node);

// Vertex and index bytes (Model::dataBytes) one file may cost, and all the files
// of one library together: it keeps them for the whole run, so that bounds every
// scene's too. The game's largest file, the bosses, costs about 14 MB, all of
// them about 20.
inline constexpr std::uint64_t kMaxModelData = 64u << 20;
inline constexpr std::uint64_t kMaxLibraryData = 256u << 20;

// Reads a .glb held in memory. Null with the reason in `error` when the
// bytes are not a sound, self-contained glTF 2.0 binary.
std::shared_ptr<const Model> parseModel(const std::string& name, const std::vector<std::uint8_t>& bytes, std::string* error);

// Models by catalogued name: the plain file names of models/*.glb of every
// asset root (a later root wins); anything else, a path included, is "not
// found". Read on first use and kept. A bad or missing file is logged once
// and stays null, so callers draw their fallback.
class ModelLibrary {
public:
    explicit ModelLibrary(const std::vector<std::filesystem::path>& roots = {});

    std::shared_ptr<const Model> get(std::string_view name);
    void define(std::shared_ptr<const Model> model);  // a model built in code, under its own name
    // The node of that name, or -1 (logged once per model and node).
    int findNode(const Model& model, std::string_view node);

private:
    std::set<std::string, std::less<>> missingNodes_;
    std::map<std::string, std::filesystem::path, std::less<>> catalogue_;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> byName_;  // null: tried and failed
    std::uint64_t held_ = 0;  // dataBytes of every file read
};

}  // namespace eng
