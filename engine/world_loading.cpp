// The world's loading half: the scene and template catalogues, building scene
// and template files (with their bounds), and putting a built scene in place.
#include <algorithm>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
constexpr size_t kMaxTemplateDepth = 16;      // templates inside templates inside ...
constexpr size_t kMaxObjectsPerLoad = 50000;  // far above any stage; a runaway nesting fails fast
}  // namespace

void World::countLoadedObject(const SceneObject& o) {
    if (loadDepth_ == 0) return;  // a spawn in play
    if (++loadObjects_ > kMaxObjectsPerLoad)
        throw SceneError("'" + o.name() + "': more than " + std::to_string(kMaxObjectsPerLoad) +
                         " objects in one load (templates nested too deep or too wide?)");
}

namespace {
// What one copy of a template makes: every part not queued for destruction.
size_t copySize(const SceneObject& o) {
    size_t n = 1;
    for (const auto& ch : o.children())
        if (!ch->destroyed()) n += copySize(*ch);
    return n;
}
}  // namespace

// The copies a load will keep ahead are objects of that load too, so they are counted
// while the scene is still only built: past the bound, the load fails before the scene
// that is running is touched, and nothing is made.
void World::countCopiesAhead(const std::string& file, const std::vector<std::unique_ptr<SceneObject>>& built) {
    std::vector<const SceneObject*> roots;  // what the scene will hold: the kept roots and the new ones
    for (auto& r : roots_)
        if (r->keptAcrossLoads()) roots.push_back(r.get());
    for (auto& r : built) roots.push_back(r.get());
    for (const auto& [source, references] : copiesAhead(roots)) {
        const size_t copies = copiesToMake(*source, references);
        const size_t objects = copies * copySize(*source);
        if (loadObjects_ + objects > kMaxObjectsPerLoad)
            throw SceneError(file + ": " + std::to_string(copies) + " copies kept ahead of '" + source->name() + "' (" +
                             std::to_string(objects) + " objects) take the load past " +
                             std::to_string(kMaxObjectsPerLoad) + " objects in one load");
        loadObjects_ += objects;
    }
}

// ---------------------------------------------------------------- templates

void World::markTemplate(SceneObject& root) {
    root.isTemplate_ = true;
    for (auto& ch : root.children_) markTemplate(*ch);
}

namespace {
// One build of a scene or template file, with its own count of the objects it makes.
// A template first built in the middle of a scene's build is a load of its own (the
// prototype is held for the process), so its objects count once, there, and the
// scene's count goes on from where it was; the copies of it that the scene places
// count in the scene.
class LoadScope {
public:
    LoadScope(int& depth, size_t& objects) : depth_(depth), objects_(objects), outer_(objects) {
        ++depth_;
        objects_ = 0;
    }
    ~LoadScope() {
        --depth_;
        objects_ = outer_;
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    int& depth_;
    size_t& objects_;
    size_t outer_;
};

std::string chainOf(const std::vector<std::string>& names, const std::string& last) {
    std::string out;
    for (const std::string& n : names) out += n + " -> ";
    return out + last;
}
}  // namespace

SceneObject* World::findTemplate(std::string_view key) {
    if (auto it = templateKeys_.find(key); it != templateKeys_.end()) return it->second;
    const std::string name(key);
    // Only names catalogued from the templates folders: a name is never a path.
    auto entry = templateCatalogue_.find(key);
    if (entry == templateCatalogue_.end()) {
        logError("template '" + name + "' not found under any asset root");
        return nullptr;
    }
    if (std::find(templatesLoading_.begin(), templatesLoading_.end(), name) != templatesLoading_.end()) {
        logError("template '" + name + "' includes itself: " + chainOf(templatesLoading_, name));
        return nullptr;
    }
    if (templatesLoading_.size() >= kMaxTemplateDepth) {
        logError("template '" + name + "': templates nested deeper than " + std::to_string(kMaxTemplateDepth) + ": " +
                 chainOf(templatesLoading_, name));
        return nullptr;
    }
    const fs::path path = entry->second;
    std::string error;
    auto json = SceneReader::readFile(path, &error);
    if (!json) {
        logError("template '" + name + "': " + error);
        return nullptr;
    }
    // The file name is the key; the object keeps the name its file gives it, so that
    // several templates can make copies of the same name ("PLAYER_PLANE_0(Clone)").
    if (json->is_object() && !json->contains("name")) (*json)["name"] = name;
    LoadScope scope(loadDepth_, loadObjects_);
    templatesLoading_.push_back(name);
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{templatesLoading_};
    SceneReader reader(*this, path.string());
    try {
        auto root = reader.build(*json);
        markTemplate(*root);
        SceneObject* raw = root.get();
        templates_.push_back(std::move(root));  // registered first, so it may name itself
        templateKeys_[name] = raw;
        try {
            reader.finish();
        } catch (...) {
            templateKeys_.erase(name);
            std::erase_if(templates_, [&](auto& t) { return t.get() == raw; });
            throw;
        }
        return raw;
    } catch (const std::exception& e) {
        logError("template '" + name + "': " + e.what());
        return nullptr;
    }
}

SceneObject& World::addTemplate(std::string name) {
    auto t = std::make_unique<SceneObject>(*this, std::move(name));
    t->isTemplate_ = true;
    templateKeys_[t->name()] = t.get();
    templates_.push_back(std::move(t));
    return *templates_.back();
}

// ---------------------------------------------------------------- scenes

std::optional<fs::path> World::assetPath(const std::string& relative) const {
    for (auto it = settings_.assetRoots.rbegin(); it != settings_.assetRoots.rend(); ++it) {
        std::error_code ec;
        fs::path p = *it / relative;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

void World::buildCatalogue() {
    catalogue_.clear();
    templateCatalogue_.clear();
    for (const fs::path& root : settings_.assetRoots) {
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(root / "scenes", ec)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = entry.path().stem().string();
            std::erase_if(catalogue_, [&](auto& e) { return e.first == name; });  // later roots win
            catalogue_.emplace_back(name, entry.path());
        }
        for (auto& entry : fs::directory_iterator(root / "templates", ec)) {
            if (entry.path().extension() != ".json" || !entry.is_regular_file(ec)) continue;
            templateCatalogue_[entry.path().stem().string()] = entry.path();  // later roots win
        }
    }
    std::sort(catalogue_.begin(), catalogue_.end());
}

bool World::hasScene(std::string_view name) const {
    return std::any_of(catalogue_.begin(), catalogue_.end(), [&](auto& e) { return e.first == name; });
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> out;
    for (auto& e : catalogue_) out.push_back(e.first);
    return out;
}

bool World::loadScene(std::string_view name) {
    // Built now, installed at the end of the frame: a broken file is refused here,
    // so the caller knows at once that the game stays where it is.
    auto built = buildScene(name);
    if (!built) return false;
    pendingScene_ = std::string(name);
    pendingBuilt_ = std::move(*built);
    return true;
}

bool World::loadSceneNow(std::string_view name) {
    if (inFrame_ || hookDepth_ > 0) {
        logError("loadSceneNow('" + std::string(name) + "') from inside a frame or a hook; loading it at the end of the frame");
        return loadScene(name);
    }
    auto built = buildScene(name);
    if (!built) return false;
    installScene(std::string(name), std::move(*built));
    return true;
}

std::optional<std::vector<std::unique_ptr<SceneObject>>> World::buildScene(std::string_view name) {
    const fs::path* path = nullptr;
    for (auto& e : catalogue_)
        if (e.first == name) path = &e.second;
    if (!path) {
        logError("loadScene: no scene named '" + std::string(name) + "'; staying in '" + activeScene_ + "'");
        return std::nullopt;
    }
    std::string error;
    auto json = SceneReader::readFile(*path, &error);
    std::vector<std::unique_ptr<SceneObject>> built;
    if (json) {
        LoadScope scope(loadDepth_, loadObjects_);
        SceneReader reader(*this, path->string());
        try {
            if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array())
                throw SceneError(path->string() + ": a scene file needs an \"objects\" array");
            built = reader.buildRoots((*json)["objects"]);
            reader.finish();
            countCopiesAhead(path->string(), built);
            return built;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    logError("loadScene '" + std::string(name) + "' failed: " + error + "; staying in '" + activeScene_ + "'");
    return std::nullopt;
}

void World::installScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> built) {
    // Unload: everything not kept is deactivated and destroyed, in scene order.
    unloadRoots(true);
    dropStalePools();
    std::erase_if(destroyQueue_, [](auto& ref) { return !ref; });
    activeScene_ = name;
    // The new scene's steps begin on a step boundary, as in a fresh world: a leftover
    // fraction of a step would shift every step of the run against its frames.
    time_.stepAccumulator = 0;
    if (sceneInstallHook_) sceneInstallHook_(name);
    for (auto& r : built) adoptObject(std::move(r), nullptr);
    reserveForScene();
    preloadModels();
    logInfo("scene '" + name + "' loaded");
}

namespace {
template <class F>
void walkTree(SceneObject& o, F& fn) {
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) walkTree(*o.child(i), fn);
}
}  // namespace

// Every model the scene and its templates name is read now, active or not: a boss that
// switches on mid-stage must not read its file on the frame that shows it.
void World::preloadModels() {
    auto load = [&](SceneObject& o) {
        for (auto& c : o.components_)
            if (auto* r = dynamic_cast<Renderer*>(c.get()); r && !r->model.empty()) models_.get(r->model);
    };
    forEachObject(load);
    for (auto& t : templates_) walkTree(*t, load);
}

// The template roots that fields of the objects under `roots` name (active or not), and of
// the templates those lead to, each with its number of references.
std::vector<std::pair<const SceneObject*, size_t>> World::copiesAhead(const std::vector<const SceneObject*>& roots) const {
    std::vector<std::pair<const SceneObject*, size_t>> named;
    const detail::ObjectVisitor note = [&](const SceneObject& target) {
        if (!target.isTemplate_ || target.parent_) return;
        auto it = std::find_if(named.begin(), named.end(), [&](auto& e) { return e.first == &target; });
        if (it == named.end()) it = named.insert(named.end(), {&target, 0});
        ++it->second;
    };
    auto references = [&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->type_ && !c->destroyQueued_)
                for (const FieldInfo& f : c->type_->fields)
                    if (f.references) f.references(*c, note);
    };
    for (const SceneObject* r : roots) walkTree(const_cast<SceneObject&>(*r), references);
    for (size_t i = 0; i < named.size(); ++i) walkTree(const_cast<SceneObject&>(*named[i].first), references);
    return named;
}

// What the scene can hold at once is made at its load, from its data, so a stage that
// switches on its later waves, and what they fire, allocates nothing:
// - kept copies of every template its objects name (and the templates those name),
//   one for each reference: each launcher may have a copy in flight (counted in the
//   load's bound when it was built);
// - the frame's buffers, at twice what the whole scene, its templates and those kept
//   copies hold, tags counted in;
// - two sequence runs and two coroutine frames for every sequence a component can run
//   (a sequence that starts itself again briefly has two), the frames made unstarted
//   and freed at once onto the free lists, so their sizes are known.
void World::reserveForScene() {
    std::vector<const SceneObject*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    for (const auto& [source, count] : copiesAhead(roots)) reserveCopies(*source, count);

    size_t objects = 0, components = 0, colliders = 0;
    std::vector<std::pair<std::string, size_t>> tags;  // every tag of the scene, active or not, and its count
    std::vector<Sequence> frames;
    auto census = [&](SceneObject& o) {
        ++objects;
        components += o.componentCount();
        for (auto& c : o.components_) {
            colliders += c->isCollider_ ? 1 : 0;
            if (c->type_)
                for (auto& sequence : c->type_->sequences)
                    for (int twice = 0; twice < 2; ++twice) frames.push_back(sequence.second(*c));
        }
        auto t = std::find_if(tags.begin(), tags.end(), [&](auto& e) { return e.first == o.tag_; });
        if (t == tags.end()) t = tags.insert(tags.end(), {o.tag_, 0});
        ++t->second;
    };
    forEachObject(census);
    // Copies of templates carry their tags into the scene.
    for (auto& t : templates_) walkTree(*t, census);
    for (auto& pool : spawnPools_)
        for (auto& copy : pool.spare) walkTree(*copy, census);
    reserveRuns(frames.size());
    frames.clear();
    for (const auto& entry : tags) {
        const std::string& tag = entry.first;
        auto bucket = std::find_if(tagIndex_.begin(), tagIndex_.end(), [&](auto& e) { return e.first == tag; });
        if (bucket == tagIndex_.end()) bucket = tagIndex_.insert(tagIndex_.end(), {tag, {}});
        bucket->second.reserve(entry.second * 2);
    }
    objects *= 2, components *= 2, colliders *= 2;
    for (size_t depth = 0; depth < 2; ++depth) {  // a hook's nested activation leases the second
        if (changedScratch_.buffers.size() <= depth) changedScratch_.buffers.emplace_back();
        if (componentScratch_.buffers.size() <= depth) componentScratch_.buffers.emplace_back();
        changedScratch_.buffers[depth].reserve(objects);
        componentScratch_.buffers[depth].reserve(components);
    }
    liveComps_.reserve(components);
    liveCols_.reserve(colliders);
    nameIndex_.reserve(objects);
    reserveNames(objects);
    phaseList_.reserve(components);
    stepColliders_.reserve(colliders);
    pendingStart_.reserve(components);
    startScratch_.reserve(components);
    timers_.reserve(components);
    runs_.reserve(components);  // sequences of objects made later in code too
    destroyQueue_.reserve(objects);
    destroyScratch_.reserve(objects);
    contacts_.reserve(colliders * 2);  // as the physics step: shots in a crowd touch several
    contactKeys_.reserve(colliders * 2);
    triggerEvents_.reserve(colliders * 2);
    physics_.reserve(colliders);
}

}  // namespace eng
