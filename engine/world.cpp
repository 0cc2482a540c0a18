#include "engine/world.h"

#include <algorithm>
#include <chrono>

#include "engine/animator.h"
#include "engine/back_button.h"
#include "engine/log.h"
#include "engine/scene_loader.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
constexpr double kWaitEpsilon = 1e-6;  // float waits summed in double land a hair short
}  // namespace

World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      storage_(settings_.dataDir.empty() ? Storage::defaultDirectory() : settings_.dataDir),
      random_(settings_.seed) {
    time_.fixedStep = settings_.fixedStep;
    time_.maxStepsPerFrame = settings_.maxStepsPerFrame;
    time_.maxFrameTime = settings_.maxFrameTime;
    preferences_ = std::make_unique<Preferences>(storage_);
    registry_.add<Collider>("Collider");
    registry_.add<Camera>("Camera");
    registry_.add<Renderer>("Renderer");
    registry_.add<LineRenderer>("LineRenderer");
    registry_.add<ParticleSystem>("ParticleSystem");
    registry_.add<TextLabel>("TextLabel");
    registry_.add<UiImage>("UiImage");
    registry_.add<UiText>("UiText");
    registry_.add<Animator>("Animator");
    registry_.add<AudioSource>("AudioSource");
    registry_.add<BackButton>("BackButton");
    for (const fs::path& root : settings_.assetRoots) {
        std::error_code ec;
        if (fs::exists(root / "materials.json", ec)) materials_.loadFile((root / "materials.json").string());
    }
    buildCatalogue();
}

World::~World() {
    // Shutdown tells every live component goodbye, like a scene unload.
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& r : roots) freeObject(std::move(r));
    pendingBuilt_.clear();
    templateKeys_.clear();
    templates_.clear();
    runs_.clear();
}

// ---------------------------------------------------------------- lifecycle

void World::callSafely(Component& c, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logError(std::string(hook) + " of " + c.typeName() + " on '" + c.object().name() + "': " + e.what());
    }
}

void World::setLive(Component& c, bool live) {
    if (c.liveState_ == live) return;
    c.liveState_ = live;
    if (live) {
        callSafely(c, "onActivate", [&] { c.onActivate(); });
        if (!c.started_) pendingStart_.emplace_back(&c);
    } else {
        callSafely(c, "onDeactivate", [&] { c.onDeactivate(); });
    }
}

// Brings activeInHierarchy of o and its subtree up to date, noting every object
// whose state changed, parents before children. A child whose state holds keeps
// its subtree's too.
void World::markActivity(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = parentActive && o.activeSelf_ && !o.isTemplate_;
    if (o.activeInHierarchy_ == now) return;
    o.activeInHierarchy_ = now;
    changed.push_back(&o);
    for (auto& ch : o.children_) markActivity(*ch, now, changed);
}

void World::refreshLive(SceneObject& o) {
    // The whole subtree's activity is settled before any hook runs, so a parent's
    // onCreate or onActivate already sees its active children as active.
    std::vector<SceneObject*> changed;
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : !o.isTemplate_;
    markActivity(o, parentActive, changed);
    if (changed.empty() || changed.front() != &o) changed.insert(changed.begin(), &o);  // its components' switches may have changed
    // Hooks may change the tree or activity again; each object is synced to its
    // state at the moment it is reached, which is idempotent for ones already handled.
    for (SceneObject* obj : changed) {
        std::vector<Component*> comps;
        obj->collectComponents(comps);
        const bool now = obj->activeInHierarchy_;
        if (now) {
            for (Component* c : comps)
                if (!c->created_ && obj->activeInHierarchy_) {
                    c->created_ = true;
                    callSafely(*c, "onCreate", [&] { c->onCreate(); });
                }
        } else {
            for (Component* c : comps) c->stopAllSequences();
        }
        for (Component* c : comps) setLive(*c, obj->activeInHierarchy_ && c->enabled_ && !c->destroyQueued_);
    }
}

void World::onActivationChanged(SceneObject& object) { refreshLive(object); }

void World::adoptComponent(SceneObject& owner, Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) physics_.adopt(*col);
    if (owner.activeInHierarchy_) {
        if (!c.created_) {
            c.created_ = true;
            callSafely(c, "onCreate", [&] { c.onCreate(); });
        }
        setLive(c, c.enabled_);
    }
}

SceneObject& World::adoptObject(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
    SceneObject& ref = *obj;
    ref.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        roots_.push_back(std::move(obj));
    refreshLive(ref);
    return ref;
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    return adoptObject(std::make_unique<SceneObject>(*this, std::move(name)), parent);
}

namespace {
SceneObject* findIn(const std::vector<std::unique_ptr<SceneObject>>& list, std::string_view name) {
    for (auto& o : list) {
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name) return o.get();
        if (SceneObject* f = findIn(o->children(), name)) return f;
    }
    return nullptr;
}
void walk(const std::vector<std::unique_ptr<SceneObject>>& list, const std::function<void(SceneObject&)>& fn) {
    for (size_t i = 0; i < list.size(); ++i) {
        SceneObject& o = *list[i];
        fn(o);
        walk(o.children(), fn);
    }
}
}  // namespace

SceneObject* World::find(std::string_view name) const { return findIn(roots_, name); }

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
    return out;
}

void World::forEachObject(const std::function<void(SceneObject&)>& fn) const { walk(roots_, fn); }

std::unique_ptr<SceneObject> World::copyHierarchy(const SceneObject& src, RemapTable& table,
                                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<SceneObject>(*this, src.name_);
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    copy->transform_.setLocalPosition(src.transform_.localPosition());
    copy->transform_.setLocalRotation(src.transform_.localRotation());
    copy->transform_.setLocalScale(src.transform_.localScale());
    table[&src] = copy.get();
    for (auto& c : src.components_) {
        if (c->destroyQueued_) continue;
        std::unique_ptr<Component> cc = c->type_->clone(*c);
        cc->object_ = copy.get();
        pairs.emplace_back(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : src.children_) {
        if (ch->destroyQueued_) continue;
        auto kid = copyHierarchy(*ch, table, pairs);
        kid->parent_ = copy.get();
        copy->children_.push_back(std::move(kid));
    }
    return copy;
}

std::unique_ptr<SceneObject> World::copyDetached(const SceneObject& source) {
    RemapTable table;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = copyHierarchy(source, table, pairs);
    for (auto& [from, to] : pairs) {
        for (const FieldInfo& f : to->type_->fields) f.remap(*to, table);
        if (auto* col = dynamic_cast<Collider*>(to)) physics_.adopt(*col);
    }
    return copy;
}

SceneObject& World::spawn(const SceneObject& source, SceneObject* parent) {
    auto copy = copyDetached(source);
    copy->name_ += "(Clone)";
    return adoptObject(std::move(copy), parent);
}

SceneObject& World::spawn(const SceneObject& source, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    auto copy = copyDetached(source);
    copy->name_ += "(Clone)";
    // Placed before it joins the scene, so its creation hooks see where it is.
    copy->parent_ = parent;
    copy->transform_.setPosition(position);
    copy->transform_.setRotation(rotation);
    copy->parent_ = nullptr;
    return adoptObject(std::move(copy), parent);
}

void World::destroy(SceneObject& object) {
    if (object.isTemplate_) {
        logError("destroy: '" + object.name() + "' is a template; templates live for the whole process");
        return;
    }
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

std::unique_ptr<SceneObject> World::takeFromParent(SceneObject& obj) {
    auto& list = obj.parent_ ? obj.parent_->children_ : (obj.isTemplate_ ? templates_ : roots_);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &obj) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            list.erase(it);
            out->parent_ = nullptr;
            return out;
        }
    return nullptr;
}

void World::freeObject(std::unique_ptr<SceneObject> obj) {
    // Deactivation first (top down), then destruction of everything created.
    obj->activeSelf_ = false;
    refreshLive(*obj);
    std::vector<Component*> comps;
    walk(obj->children_, [&](SceneObject& o) { o.collectComponents(comps); });
    obj->collectComponents(comps);
    for (Component* c : comps)
        if (c->created_) callSafely(*c, "onDestroy", [&] { c->onDestroy(); });
    obj.reset();
}

void World::flushDestroyed() {
    while (!componentDestroyQueue_.empty()) {
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            setLive(*c, false);
            if (c->created_) callSafely(*c, "onDestroy", [&] { c->onDestroy(); });
            auto& list = c->object_->components_;
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
    }
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue) {
            SceneObject* o = ref.get();
            if (!o) continue;  // freed with an ancestor already
            if (auto owned = takeFromParent(*o)) freeObject(std::move(owned));
        }
    }
}

// ---------------------------------------------------------------- templates

SceneObject* World::findTemplate(std::string_view key) {
    if (auto it = templateKeys_.find(key); it != templateKeys_.end()) return it->second;
    const std::string name(key);
    auto path = assetPath("templates/" + name + ".json");
    if (!path) {
        logError("template '" + name + "' not found under any asset root");
        return nullptr;
    }
    std::string error;
    auto json = SceneReader::readFile(*path, &error);
    if (!json) {
        logError("template '" + name + "': " + error);
        return nullptr;
    }
    // The file name is the key; the object keeps the name its file gives it, so that
    // several templates can make copies of the same name ("PLAYER_PLANE_0(Clone)").
    if (json->is_object() && !json->contains("name")) (*json)["name"] = name;
    SceneReader reader(*this, path->string());
    try {
        auto root = reader.build(*json);
        walk(root->children_, [](SceneObject& o) { o.isTemplate_ = true; });
        root->isTemplate_ = true;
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
    for (const fs::path& root : settings_.assetRoots) {
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(root / "scenes", ec)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = entry.path().stem().string();
            std::erase_if(catalogue_, [&](auto& e) { return e.first == name; });  // later roots win
            catalogue_.emplace_back(name, entry.path());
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
        SceneReader reader(*this, path->string());
        try {
            if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array())
                throw SceneError(path->string() + ": a scene file needs an \"objects\" array");
            for (const Json& block : (*json)["objects"]) built.push_back(reader.build(block));
            reader.finish();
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
    std::vector<std::unique_ptr<SceneObject>> kept;
    auto old = std::move(roots_);
    roots_.clear();
    for (auto& r : old) {
        if (r->keptAcrossLoads())
            kept.push_back(std::move(r));
    }
    for (auto& r : old)
        if (r) {
            r->parent_ = nullptr;
            freeObject(std::move(r));
        }
    roots_ = std::move(kept);
    std::erase_if(destroyQueue_, [](auto& ref) { return !ref; });
    activeScene_ = name;
    for (auto& r : built) adoptObject(std::move(r), nullptr);
    logInfo("scene '" + name + "' loaded");
}

// ---------------------------------------------------------------- camera and rays

Camera* World::mainCamera() const {
    if (SceneObject* o = find("Main Camera"))
        if (Camera* c = o->getComponent<Camera>(); c && c->live()) return c;
    Camera* first = nullptr;
    forEachObject([&](SceneObject& o) {
        if (first || !o.activeInHierarchy()) return;
        if (Camera* c = o.getComponent<Camera>(); c && c->live()) first = c;
    });
    return first;
}

std::vector<Collider*> World::liveColliders() const {
    std::vector<Collider*> out;
    forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (size_t i = 0; i < o.componentCount(); ++i)
            if (auto* c = dynamic_cast<Collider*>(o.componentAt(i)); c && c->live()) out.push_back(c);
    });
    return out;
}

std::optional<RayHit> World::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    return Physics::raycast(liveColliders(), ray, maxDistance, layerMask);
}

std::optional<RayHit> World::raycastFromScreen(const Vec2& pixel, float maxDistance, std::uint32_t layerMask) {
    Camera* cam = mainCamera();
    if (!cam) return std::nullopt;
    return raycast(cam->screenPointToRay(pixel), maxDistance, layerMask);
}

std::vector<Component*> World::liveComponents() const {
    std::vector<Component*> out;
    forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (size_t i = 0; i < o.componentCount(); ++i)
            if (Component* c = o.componentAt(i); c->liveState_) out.push_back(c);
    });
    return out;
}

// ---------------------------------------------------------------- sequences and timers

void World::resumeRun(SequenceRun& run) {
    if (run.finished() || run.executing) return;
    run.executing = true;
    run.leaf.resume();
    run.executing = false;
    if (run.finished()) {
        if (!run.stopped && run.root.handle().promise().error) {
            try {
                std::rethrow_exception(run.root.handle().promise().error);
            } catch (const std::exception& e) {
                logError("sequence " + run.name + " of " + run.owner->typeName() + " on '" + run.owner->object().name() +
                         "': " + e.what());
            }
        }
        if (!run.stopped) run.owner->forgetRun(run);
        run.stopped = true;
        run.root.reset();
    }
}

void World::addTimer(Component& owner, std::string name, float delay) {
    timers_.push_back({Ref<Component>(&owner), std::move(name), time_.time + delay, time_.frame + 1});
}

void World::cancelTimers(Component& owner, std::string_view name) {
    std::erase_if(timers_, [&](Timer& t) { return t.owner.get() == &owner && (name.empty() || t.name == name); });
}

bool World::hasTimer(const Component& owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.owner.get() == &owner && t.name == name; });
}

void World::runSequencesAndTimers() {
    const size_t count = runs_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<SequenceRun> run = runs_[i];
        if (run->finished()) continue;
        if (time_.frame < run->wakeFrame || time_.time + kWaitEpsilon < run->wakeAt) continue;
        resumeRun(*run);
    }
    std::erase_if(runs_, [](auto& r) { return r->finished(); });

    // Timers due now, in the order they were set; ones added meanwhile wait for the next frame.
    std::vector<Timer> due;
    std::erase_if(timers_, [&](Timer& t) {
        if (!t.owner) return true;
        if (time_.frame < t.wakeFrame || time_.time + kWaitEpsilon < t.wakeAt) return false;
        due.push_back(t);
        return true;
    });
    for (Timer& t : due) {
        Component* c = t.owner.get();
        if (!c) continue;
        if (const auto* fn = c->type_->call(t.name)) callSafely(*c, "delayed call", [&] { (*fn)(*c); });
    }
}

// ---------------------------------------------------------------- the frame

void World::runStarts() {
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        if (!c->live()) continue;  // queued again when it next goes live
        c->started_ = true;
        callSafely(*c, "onStart", [&] { c->onStart(); });
    }
}

void World::runSteps() {
    time_.stepAccumulator += static_cast<double>(time_.deltaTime);
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    while (time_.stepAccumulator + kWaitEpsilon >= time_.fixedStep && steps < time_.maxStepsPerFrame) {
        time_.stepAccumulator -= time_.fixedStep;
        ++steps;
        time_.deltaTime = time_.fixedStep;
        auto t0 = Clock::now();
        for (Component* c : liveComponents())
            if (c->started_ && c->live()) callSafely(*c, "onStep", [&] { c->onStep(); });
        stats_.stepSeconds += secondsSince(t0);

        t0 = Clock::now();
        for (const TriggerEvent& e : physics_.step(liveColliders(), triggerEvents_)) {
            const Ref<Collider> sides[2] = {e.first, e.second};
            for (int s = 0; s < 2; ++s) {
                Collider* me = sides[s].get();
                Collider* other = sides[1 - s].get();
                if (!me || !other) continue;
                SceneObject& mine = me->object();
                SceneObject& theirs = other->object();
                // Every component live when this side's delivery begins hears the contact,
                // even after an earlier one switched the object off (a bullet that hides
                // itself and its add-on that releases a second missile).
                std::vector<Component*> comps;
                mine.collectComponents(comps);
                std::erase_if(comps, [](Component* c) { return !c->live(); });
                for (Component* c : comps) {
                    if (e.enter)
                        callSafely(*c, "onTriggerEnter", [&] { c->onTriggerEnter(theirs); });
                    else
                        callSafely(*c, "onTriggerExit", [&] { c->onTriggerExit(theirs); });
                }
            }
        }
        stats_.triggerSeconds += secondsSince(t0);
    }
    if (steps == time_.maxStepsPerFrame && time_.stepAccumulator > time_.fixedStep)
        time_.stepAccumulator = 0;  // too far behind: drop the backlog rather than spiral
    stats_.steps = steps;
    time_.deltaTime = frameDelta;
}

void World::runPointerEvents() {
    // A finger held over nothing costs no ray: only a press, a release, or a
    // finger still over the object it pressed needs to know what is under it.
    const bool pressed = input_.pointerPressed(), released = input_.pointerReleased();
    if (!pressed && !released && !pointerHover_) return;
    auto hit = raycastFromScreen(input_.pointerPosition(), 1e6f);
    SceneObject* over = hit ? hit->object : nullptr;
    auto tell = [&](SceneObject* o, void (Component::*hook)(), const char* name) {
        if (!o) return;
        std::vector<Component*> comps;
        o->collectComponents(comps);
        for (Component* c : comps)
            if (c->live()) callSafely(*c, name, [&] { (c->*hook)(); });
    };
    if (SceneObject* prev = pointerHover_.get(); prev && prev != over) {
        tell(prev, &Component::onPointerLeave, "onPointerLeave");
        pointerHover_.reset();
    }
    if (pressed) {
        pointerPressTarget_.reset(over);
        pointerHover_.reset(over);
        tell(over, &Component::onPointerDown, "onPointerDown");
    }
    if (released) {
        if (over && pointerPressTarget_.get() == over) tell(over, &Component::onPointerTap, "onPointerTap");
        pointerPressTarget_.reset();
        if (SceneObject* h = pointerHover_.get()) tell(h, &Component::onPointerLeave, "onPointerLeave");  // a lifted finger is over nothing
        pointerHover_.reset();
    }
}

void World::tap(SceneObject& object) {
    std::vector<Component*> comps;
    object.collectComponents(comps);
    for (Component* c : comps)
        if (c->live()) callSafely(*c, "onPointerTap", [&] { c->onPointerTap(); });
}

void World::runFrameUpdates() {
    const std::vector<Component*> live = liveComponents();
    stats_.liveComponents = live.size();
    for (Component* c : live)
        if (c->started_ && c->live()) callSafely(*c, "onFrame", [&] { c->onFrame(); });
}

void World::frame(float realSeconds) {
    const auto frameStart = Clock::now();
    stats_ = {};
    inFrame_ = true;
    ++time_.frame;
    const float capped = std::clamp(realSeconds, 0.0f, time_.maxFrameTime);
    time_.unscaledDeltaTime = capped;
    time_.unscaledTime += capped;
    time_.deltaTime = capped * std::max(0.0f, time_.timeScale);
    time_.time += time_.deltaTime;

    eventScratch_.clear();
    if (inputSource_) inputSource_->poll(time_.frame, eventScratch_);
    input_.beginFrame(eventScratch_);

    runStarts();
    runSteps();
    runPointerEvents();

    auto t0 = Clock::now();
    runFrameUpdates();
    stats_.frameSeconds = secondsSince(t0);

    t0 = Clock::now();
    runSequencesAndTimers();
    stats_.sequenceSeconds = secondsSince(t0);

    flushDestroyed();
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        installScene(name, std::move(pendingBuilt_));
        pendingBuilt_.clear();
    }
    inFrame_ = false;
    stats_.otherSeconds = secondsSince(frameStart) - stats_.stepSeconds - stats_.triggerSeconds - stats_.frameSeconds -
                          stats_.sequenceSeconds;
}

}  // namespace eng
