/*
 * Turns parsed JSON blocks into trees of scene objects that are not yet in the scene. build() and
 * buildRoots() pass each block to buildBlock(), which makes a new object or copies a template;
 * buildInto() then applies the block's keys and goes back to buildBlock() for the children. Along
 * the way ids_ and roots_ collect plain pointers to the built objects, and resolve() looks
 * references up in them. Both fill only as blocks are built, so finish() belongs after the last
 * build call, while the objects are still alive. Bad input ends the build with a SceneError.
 */
#include "engine/scene_loader.h"

#include <set>

#include "engine/json_io.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace eng {

namespace {
// buildInto() refuses a key that is not listed here, so a new object key has to be added to this
// set as well as read.
const std::set<std::string> kObjectKeys = {"name",     "id",       "tag",    "layer",      "active",
                                           "position", "rotation", "scale",  "components", "children",
                                           "template", "keep",     "mirror", "set",        "unpack"};
// An unpacked template block stands for its children: nothing of its own to place.
const std::set<std::string> kUnpackKeys = {"template", "unpack", "mirror", "set"};

// Reflects a hierarchy's contents across its root's x = 0 plane without a negative
// scale, so every model keeps its winding: positions lose x, rotations turn the
// other way about y and z.
void mirrorX(SceneObject& root) {
    // The root's own transform stays as it is. Reflecting each local transform in its parent's
    // frame reflects the whole tree: a child at (2, 1, 0) moves to (-2, 1, 0), and a turn of 30
    // degrees about y becomes -30. Scales need no change.
    for (size_t i = 0; i < root.childCount(); ++i) {
        Transform& t = root.child(i)->transform();
        Vec3 p = t.localPosition();
        p.x = -p.x;
        t.setLocalPosition(p);
        const Quat& q = t.localRotation();
        t.setLocalRotation(Quat(q.w, q.x, -q.y, -q.z));
        mirrorX(*root.child(i));
    }
}

// The message names only the key; buildInto() catches it and puts the object in front.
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

// Gives nullopt both for a file that cannot be read and for text that does not parse; `error` may
// be null when the caller does not want the reason.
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
    // Refuses the key even when it is false. An unpacked template can yield no object or several,
    // while the code below relies on exactly one.
    if (block.is_object() && block.contains("unpack"))
        throw SceneError(file_ + ": \"unpack\" places a template's children in a list; a single block cannot");
    std::vector<std::unique_ptr<SceneObject>> one;
    buildBlock(block, one);
    // Moving the unique_ptr out leaves the object at the same address, so this pointer holds for
    // as long as the caller keeps the object.
    roots_.push_back(one.front().get());
    return std::move(one.front());
}

std::vector<std::unique_ptr<SceneObject>> SceneReader::buildRoots(const Json& blocks) {
    std::vector<std::unique_ptr<SceneObject>> out;
    for (const Json& block : blocks) {
        // One block may append several roots. If `out` holds 2 and the block unpacks into 3,
        // indices 2 to 4 are registered.
        const size_t first = out.size();
        buildBlock(block, out);
        for (size_t i = first; i < out.size(); ++i) roots_.push_back(out[i].get());
    }
    return out;
}

// Appends the block's object to `out`, or for an unpacked template its children, which may be
// none.
void SceneReader::buildBlock(const Json& block, std::vector<std::unique_ptr<SceneObject>>& out) {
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
    // Runs before the unpacking, so "mirror" and "set" have already reached the children when they
    // leave their folder.
    buildInto(*obj, block, fromTemplate);
    auto unpack = block.find("unpack");
    // A false "unpack" counts as absent and leaves the other keys allowed; a value such as "yes"
    // goes on to the type check below.
    if (unpack == block.end() || *unpack == false) {
        out.push_back(std::move(obj));
        return;
    }
    const std::string here = where(obj->name());
    if (!unpack->is_boolean()) throw SceneError(here + ": \"unpack\" must be true or false");
    for (auto& [key, value] : block.items())
        if (!kUnpackKeys.count(key))
            throw SceneError(here + ": \"" + key + "\" has nothing to act on in an unpacked template");
    // The folder object is destroyed when this function returns, and its components would be lost
    // with it.
    if (obj->componentCount() > 0)
        throw SceneError(here + ": a template with components of its own cannot be unpacked");
    // Its children keep their local placement, so the folder they leave must be neutral.
    const Transform& t = obj->transform();
    if (t.localPosition() != Vec3(0) || t.localRotation() != Quat(1, 0, 0, 0) || t.localScale() != Vec3(1))
        throw SceneError(here + ": a template placed away from its origin cannot be unpacked");
    for (auto& child : obj->children_) {
        // Unlinked first, so that no child keeps a parent pointer to the folder about to be
        // destroyed.
        child->linkParent(nullptr);
        out.push_back(std::move(child));
    }
    // The moves left null pointers in the list; they are dropped before the folder is destroyed.
    obj->children_.clear();
}

// The order of the steps matters: "mirror" acts on the bare template copy, "components" override
// it, the block's children are added after those it already has, and "set" comes last.
void SceneReader::buildInto(SceneObject& obj, const Json& block, bool fromTemplate) {
    for (auto& [key, value] : block.items())
        if (!kObjectKeys.count(key)) throw SceneError(where(obj.name()) + ": unknown key '" + key + "'");
    if (!fromTemplate)
        for (const char* key : {"mirror", "unpack"})
            if (block.contains(key))
                throw SceneError(where(obj.name()) + ": \"" + key + "\" applies to a template instance only");
    if (auto it = block.find("mirror"); it != block.end()) {
        if (*it != "x") throw SceneError(where(obj.name()) + ": \"mirror\" must be \"x\"");
        mirrorX(obj);  // before the block's own keys, which place the mirrored copy
    }
    if (auto it = block.find("name"); it != block.end()) {
        if (!it->is_string()) throw SceneError(where(obj.name()) + ": \"name\" must be a string");
        obj.setName(it->get<std::string>());
    }
    // Taken after "name" is applied, so later messages carry the name the block gives and not the
    // template's.
    const std::string here = where(obj.name());
    if (auto it = block.find("id"); it != block.end()) {
        if (!it->is_string()) throw SceneError(here + ": \"id\" must be a string");
        // emplace() keeps the first entry and reports the duplicate. Ids are shared by all blocks
        // this reader builds, not just by siblings.
        if (!ids_.emplace(it->get<std::string>(), &obj).second)
            throw SceneError(here + ": id '" + it->get<std::string>() + "' is used twice");
    }
    if (auto it = block.find("tag"); it != block.end()) {
        if (!it->is_string()) throw SceneError(here + ": \"tag\" must be a string");
        obj.setTag(it->get<std::string>());
    }
    if (auto it = block.find("layer"); it != block.end()) {
        // Checked as long long before narrowing: 4294967296 cast straight to int would typically
        // become 0 and pass. A number written as 3.0 is not an integer here.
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
        // Collected in a list because one child block may unpack into several. Each child is
        // complete, with its own fields read, before it gets its parent.
        std::vector<std::unique_ptr<SceneObject>> built;
        for (const Json& childBlock : *it) buildBlock(childBlock, built);
        for (auto& child : built) {
            child->linkParent(&obj);
            obj.children_.push_back(std::move(child));
        }
    }
    // Last, so it can also reach children this block has just added, and it wins over values from
    // "components".
    if (auto it = block.find("set"); it != block.end()) applySet(obj, *it);
}

// "CHILD/PATH/TYPE": { fields } overrides the component TYPE of a descendant (or of
// the object itself for a bare "TYPE"); the component must already be there.
void SceneReader::applySet(SceneObject& obj, const Json& set) {
    const std::string here = where(obj.name());
    if (!set.is_object()) throw SceneError(here + ": \"set\" must map \"CHILD/PATH/TYPE\" to fields");
    for (auto& [key, fields] : set.items()) {
        // Splits at the last slash: "Body/Lamp/TextLabel" gives the path "Body/Lamp" and the type
        // "TextLabel". A key whose only slash comes first has an empty path and is refused.
        const size_t slash = key.rfind('/');
        const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
        SceneObject* target = &obj;
        if (slash != std::string::npos) {
            target = slash == 0 ? nullptr : obj.findChild(std::string_view(key).substr(0, slash));
            if (!target) throw SceneError(here + ": \"set\": no child '" + key.substr(0, slash) + "'");
        }
        const TypeInfo* type = world_.registry().find(typeName);
        Component* c = nullptr;
        // Takes the first component of exactly this type. An unknown type name skips the loop and
        // ends in the same error as a missing component.
        for (size_t i = 0; type && !c && i < target->componentCount(); ++i)
            if (&target->componentAt(i)->type() == type) c = target->componentAt(i);
        if (!c) throw SceneError(here + ": \"set\": '" + target->name() + "' has no component '" + typeName + "'");
        if (!fields.is_object()) throw SceneError(here + ": \"set\": '" + key + "' must map field names to values");
        applyFields(*c, typeName, fields, where(target->name()));
    }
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
        // This holds for plain objects too: a second entry of the same type in one list changes
        // the component the first entry added.
        for (size_t i = 0; i < obj.componentCount(); ++i)
            if (&obj.componentAt(i)->type() == type) {
                c = obj.componentAt(i);
                break;
            }
        if (!c) c = &obj.addComponent(*type);
        applyFields(*c, typeName, cj, here);
    }
}

// Writes just the fields that are named; the others keep their default or the template's value.
void SceneReader::applyFields(Component& c, const std::string& typeName, const Json& fields, const std::string& here) {
    for (auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        // Handled ahead of the field lookup, so a registered field called "enabled" would not be
        // reached from a scene file.
        if (key == "enabled") {
            if (!value.is_boolean()) throw SceneError(here + ": " + typeName + ".enabled must be true or false");
            c.enabled_ = value.get<bool>();
            continue;
        }
        const FieldInfo* f = c.type().field(key);
        if (!f) throw SceneError(here + ": " + typeName + " has no field '" + key + "'");
        location = here + ": " + typeName + "." + key;
        try {
            f->read(c, value, *this);
        } catch (const FieldError& e) {
            throw SceneError(here + ": " + typeName + "." + key + ": " + e.what());
        }
    }
}

// "/A/B": the first root of this file named A, then its descendant B, active or not.
SceneObject* SceneReader::findPath(std::string_view path) const {
    // Drops the leading slash, which the caller has checked. "/Arena/Gate/Lamp" looks for the root
    // "Arena", then passes "Gate/Lamp" to findChild().
    const std::string_view rest = path.substr(1);
    const size_t slash = rest.find('/');
    const std::string_view rootName = rest.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->name() != rootName) continue;
        // The first root with the name decides: if it lacks the descendant, a later root of the
        // same name is not tried.
        return slash == std::string_view::npos ? r : r->findChild(rest.substr(slash + 1));
    }
    return nullptr;
}

// Throws FieldError, which applyFields() or finish() turns into a SceneError with the place added.
// A lone "#" or "$" falls through to the last message.
SceneObject& SceneReader::resolve(const std::string& ref) {
    if (ref.size() > 1 && ref[0] == '#') {
        auto it = ids_.find(ref.substr(1));
        if (it == ids_.end()) throw FieldError("no object with id '" + ref.substr(1) + "' in " + file_);
        return *it->second;
    }
    if (ref.size() > 1 && ref[0] == '$') {
        // This is the template itself, not a copy of it.
        SceneObject* t = world_.findTemplate(ref.substr(1));
        if (!t) throw FieldError("unknown template '" + ref.substr(1) + "'");
        return *t;
    }
    if (!ref.empty() && ref[0] == '/') {
        if (SceneObject* o = findPath(ref)) return *o;
        throw FieldError("no object at '" + ref + "' in " + file_);
    }
    throw FieldError("reference '" + ref + "' must start with # (object id), / (object path) or $ (template)");
}

// By now ids_ and roots_ cover every block built, so a fixup can refer to an object that came
// later in the file than the field naming it.
void SceneReader::finish() {
    try {
        runFixups();
    } catch (const FieldError& e) {
        throw SceneError(file_ + ": " + e.what());
    }
}

}  // namespace eng
