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
// file, "/A/B" an object by its path from the file's roots, "$NAME" a template.
// A template instance may also take "mirror": "x" (its contents reflected
// across its own x = 0 plane), "set": { "CHILD/PATH/TYPE": { fields } } (a
// descendant's component overridden) and "unpack": true (its children placed
// where the block stands, the template's root left out).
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
    // Builds a scene's "objects" list, an unpacked template giving its children as roots.
    std::vector<std::unique_ptr<SceneObject>> buildRoots(const Json& blocks);
    // Resolves every pending reference. Throws SceneError.
    void finish();

    SceneObject& resolve(const std::string& ref) override;

    // Reads and bounds-checks a file; nullopt with *error.
    static std::optional<Json> readFile(const std::filesystem::path& path, std::string* error);

private:
    void buildInto(SceneObject& obj, const Json& block, bool fromTemplate);
    // Appends what one block makes: itself, or an unpacked template's children.
    void buildBlock(const Json& block, std::vector<std::unique_ptr<SceneObject>>& out);
    void applyComponents(SceneObject& obj, const Json& list);
    void applyFields(Component& c, const std::string& typeName, const Json& fields, const std::string& here);
    void applySet(SceneObject& obj, const Json& set);
    SceneObject* findPath(std::string_view path) const;
    std::string where(const std::string& objectName) const { return file_ + ": object '" + objectName + "'"; }

    World& world_;
    std::string file_;
    std::map<std::string, SceneObject*> ids_;
    std::vector<SceneObject*> roots_;  // what "/path" references search, in file order
};

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
