// The game's own model files: every one loads, and every model and node a
// scene or template names is there (a renamed node in tools/make-models, or
// a file exported from a modelling tool without it, fails here, not on screen).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/model.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SKY_ASSET_DIR;

struct Use {
    std::string file, model, node;
};

void collect(const nlohmann::json& j, const std::string& file, std::vector<Use>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "Renderer" && j.contains("model"))
            out.push_back({file, j["model"].get<std::string>(), j.value("modelNode", "")});
        for (const auto& [key, value] : j.items()) collect(value, file, out);
    } else if (j.is_array()) {
        for (const auto& value : j) collect(value, file, out);
    }
}

std::vector<Use> modelUses() {
    std::vector<Use> uses;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::directory_iterator(kAssets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            collect(nlohmann::json::parse(in), entry.path().filename().string(), uses);
        }
    return uses;
}

std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ModelAssets, EveryModelAndNodeNamedByAScene) {
    eng::ModelLibrary library({kAssets});
    const std::vector<Use> uses = modelUses();
    // Stage 1, the plane templates and the lobby name models; none found means the walk went wrong.
    ASSERT_GT(uses.size(), 50u);
    std::set<std::string> missing;
    for (const Use& u : uses) {
        auto model = library.get(u.model);
        if (!model)
            missing.insert(u.file + ": no model file " + u.model);
        else if (!u.node.empty() && model->findNode(u.node) < 0)
            missing.insert(u.file + ": no node " + u.node + " in " + u.model);
    }
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string s;
        for (const auto& m : missing) s += m + "\n";
        return s;
    }();
}

TEST(ModelAssets, EveryFileLoadsWithDrawableNodes) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "models")) {
        if (entry.path().extension() != ".glb") continue;
        ++files;
        std::string error;
        auto model = eng::parseModel(entry.path().stem().string(), readBytes(entry.path()), &error);
        ASSERT_TRUE(model) << entry.path() << ": " << error;
        std::set<std::string> names;
        int drawn = 0;
        for (int i = 0; i < static_cast<int>(model->nodes.size()); ++i) {
            EXPECT_TRUE(names.insert(model->nodes[i].name).second) << entry.path() << ": node name twice: " << model->nodes[i].name;
            if (model->nodes[i].mesh < 0) continue;
            const eng::BakedMesh baked = eng::bakeNode(*model, i);
            EXPECT_FALSE(baked.indices.empty()) << model->nodes[i].name;
            drawn += !baked.indices.empty();
        }
        EXPECT_GT(drawn, 0) << entry.path();
    }
    EXPECT_GE(files, 11);  // planes, enemies, bosses, items and seven scenery kits
}
