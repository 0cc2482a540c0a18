#pragma once
// Builds scene objects from the JSON of a scene or template file.
//
// An object block:
//   { "name": "MAIN_CTRL", "id": "rig", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "MAIN_CTRL", "enabled": true, "Speed": 1.3, "CM": "#cam_mount" } ],
//     "children": [ ... ] }
// or an instance of a template, whose keys override the copy's:
//   { "template": "EP_01", "name": "EP_01_a", "position": [0, 0, 40],
//     "components": [ { "type": "EP_ENERGY", "EP_ENEGY": 50 } ] }
// A scene file is { "name": "A_STAGE_1", "objects": [ blocks ] }; a template
// file is one object block. References: "#id" names an object of the same
// file, "$NAME" a template.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"

namespace eng {

class World;

class SceneReader : public ReadContext {
public:
    SceneReader(World& world, std::string fileLabel) : world_(world), file_(std::move(fileLabel)) {}

    // Builds one object block (nothing activated, references pending). Throws SceneError.
    std::unique_ptr<SceneObject> build(const Json& block);
    // Resolves every pending reference. Throws SceneError.
    void finish();

    SceneObject& resolve(const std::string& ref) override;

    // Reads and bounds-checks a file; nullopt with *error.
    static std::optional<Json> readFile(const std::filesystem::path& path, std::string* error);

private:
    void buildInto(SceneObject& obj, const Json& block, bool fromTemplate);
    void applyComponents(SceneObject& obj, const Json& list);
    std::string where(const std::string& objectName) const { return file_ + ": object '" + objectName + "'"; }

    World& world_;
    std::string file_;
    std::map<std::string, SceneObject*> ids_;
};

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
