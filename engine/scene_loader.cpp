#include "engine/scene_loader.h"

#include <set>

#include "engine/json_io.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace eng {

namespace {
const std::set<std::string> kObjectKeys = {"name", "id", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children", "template", "keep"};

Vec3 readVec3(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 3) throw SceneError(what + " must be an array of 3 numbers");
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) throw SceneError(what + " must be an array of 3 numbers");
        v[i] = j[i].get<float>();
    }
    return v;
}
}  // namespace

std::optional<Json> SceneReader::readFile(const std::filesystem::path& path, std::string* error) {
    Storage dir(path.parent_path());
    auto text = dir.readText(path.filename().string());
    if (!text) {
        if (error) *error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    auto j = parseJsonBounded(*text, &why);
    if (!j) {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    }
    return j;
}

std::unique_ptr<SceneObject> SceneReader::build(const Json& block) {
    if (!block.is_object()) throw SceneError(file_ + ": an object block must be a JSON object");
    std::unique_ptr<SceneObject> obj;
    const bool fromTemplate = block.contains("template");
    if (fromTemplate) {
        if (!block["template"].is_string()) throw SceneError(file_ + ": \"template\" must be a name");
        const std::string name = block["template"].get<std::string>();
        SceneObject* proto = world_.findTemplate(name);
        if (!proto) throw SceneError(file_ + ": unknown template '" + name + "'");
        obj = world_.copyDetached(*proto);
    } else {
        std::string name = block.contains("name") && block["name"].is_string() ? block["name"].get<std::string>() : "";
        if (name.empty()) throw SceneError(file_ + ": an object block needs a \"name\"");
        obj = std::make_unique<SceneObject>(world_, name);
        world_.countLoadedObject(*obj);
    }
    buildInto(*obj, block, fromTemplate);
    return obj;
}

void SceneReader::buildInto(SceneObject& obj, const Json& block, bool fromTemplate) {
    for (auto& [key, value] : block.items())
        if (!kObjectKeys.count(key)) throw SceneError(where(obj.name()) + ": unknown key '" + key + "'");
    if (auto it = block.find("name"); it != block.end()) {
        if (!it->is_string()) throw SceneError(where(obj.name()) + ": \"name\" must be a string");
        obj.setName(it->get<std::string>());
    }
    const std::string here = where(obj.name());
    if (auto it = block.find("id"); it != block.end()) {
        if (!it->is_string()) throw SceneError(here + ": \"id\" must be a string");
        if (!ids_.emplace(it->get<std::string>(), &obj).second)
            throw SceneError(here + ": id '" + it->get<std::string>() + "' is used twice");
    }
    if (auto it = block.find("tag"); it != block.end()) {
        if (!it->is_string()) throw SceneError(here + ": \"tag\" must be a string");
        obj.setTag(it->get<std::string>());
    }
    if (auto it = block.find("layer"); it != block.end()) {
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
            throw SceneError(here + ": \"layer\" must be an integer 0..31");
        obj.setLayer(static_cast<int>(it->get<long long>()));
    }
    if (auto it = block.find("active"); it != block.end()) {
        if (!it->is_boolean()) throw SceneError(here + ": \"active\" must be true or false");
        obj.activeSelf_ = it->get<bool>();  // not yet in the scene: no lifecycle calls
    }
    if (auto it = block.find("keep"); it != block.end()) {
        if (!it->is_boolean()) throw SceneError(here + ": \"keep\" must be true or false");
        if (it->get<bool>()) obj.keepAcrossLoads();
    }
    try {
        if (auto it = block.find("position"); it != block.end()) obj.transform().setLocalPosition(readVec3(*it, "\"position\""));
        if (auto it = block.find("rotation"); it != block.end()) obj.transform().setLocalEulerAngles(readVec3(*it, "\"rotation\""));
        if (auto it = block.find("scale"); it != block.end()) obj.transform().setLocalScale(readVec3(*it, "\"scale\""));
    } catch (const SceneError& e) {
        throw SceneError(here + ": " + e.what());
    }
    if (auto it = block.find("components"); it != block.end()) applyComponents(obj, *it);
    if (auto it = block.find("children"); it != block.end()) {
        if (!it->is_array()) throw SceneError(here + ": \"children\" must be an array");
        for (const Json& childBlock : *it) {
            std::unique_ptr<SceneObject> child = build(childBlock);
            child->parent_ = &obj;
            obj.children_.push_back(std::move(child));
        }
    }
    (void)fromTemplate;
}

void SceneReader::applyComponents(SceneObject& obj, const Json& list) {
    const std::string here = where(obj.name());
    if (!list.is_array()) throw SceneError(here + ": \"components\" must be an array");
    for (const Json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            throw SceneError(here + ": each component needs a \"type\"");
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = world_.registry().find(typeName);
        if (!type) throw SceneError(here + ": unknown component type '" + typeName + "'");
        // An instance of a template overrides the component of that type it already has.
        Component* c = nullptr;
        for (size_t i = 0; i < obj.componentCount(); ++i)
            if (&obj.componentAt(i)->type() == type) {
                c = obj.componentAt(i);
                break;
            }
        if (!c) c = &obj.addComponent(*type);
        for (auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) throw SceneError(here + ": " + typeName + ".enabled must be true or false");
                c->enabled_ = value.get<bool>();
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f) throw SceneError(here + ": " + typeName + " has no field '" + key + "'");
            location = here + ": " + typeName + "." + key;
            try {
                f->read(*c, value, *this);
            } catch (const FieldError& e) {
                throw SceneError(here + ": " + typeName + "." + key + ": " + e.what());
            }
        }
    }
}

SceneObject& SceneReader::resolve(const std::string& ref) {
    if (ref.size() > 1 && ref[0] == '#') {
        auto it = ids_.find(ref.substr(1));
        if (it == ids_.end()) throw FieldError("no object with id '" + ref.substr(1) + "' in " + file_);
        return *it->second;
    }
    if (ref.size() > 1 && ref[0] == '$') {
        SceneObject* t = world_.findTemplate(ref.substr(1));
        if (!t) throw FieldError("unknown template '" + ref.substr(1) + "'");
        return *t;
    }
    throw FieldError("reference '" + ref + "' must start with # (object id) or $ (template)");
}

void SceneReader::finish() {
    try {
        runFixups();
    } catch (const FieldError& e) {
        throw SceneError(file_ + ": " + e.what());
    }
}

}  // namespace eng
