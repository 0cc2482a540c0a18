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
constexpr int kMaxUnloadPasses = 16;          // goodbye hooks that keep creating objects
}  // namespace

World::World(WorldSettings settings)
    : settings_(std::move(settings)),
      storage_(settings_.dataDir.empty() ? Storage::defaultDirectory() : settings_.dataDir),
      random_(settings_.seed),
      models_(settings_.assetRoots) {
    time_.fixedStep = settings_.fixedStep;
    physics_.setSkipUnheard(true);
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
    registry_.add<UiShape>("UiShape");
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
    unloadRoots(false);
    spawnPools_.clear();
    pendingBuilt_.clear();
    templateKeys_.clear();
    templates_.clear();
    runs_.clear();
    spareRuns_.clear();
}

// ---------------------------------------------------------------- lifecycle

namespace {
// Counts game code on the stack, also when it leaves by an exception.
struct InHook {
    explicit InHook(int& depth) : depth_(depth) { ++depth_; }
    ~InHook() { --depth_; }
    InHook(const InHook&) = delete;
    InHook& operator=(const InHook&) = delete;
    int& depth_;
};
}  // namespace

template <class F>
void World::callSafely(Component& c, const char* hook, F&& fn) {
    InHook in(hookDepth_);
    try {
        fn();
    } catch (const std::exception& e) {
        logError(std::string(hook) + " of " + c.typeName() + " on '" + c.object().name() + "': " + e.what());
    }
}

void World::setLive(Component& c, bool live) {
    if (c.liveState_ == live) return;
    c.liveState_ = live;
    listComponent(c, live);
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
    indexObject(o, now);
    changed.push_back(&o);
    for (auto& ch : o.children_) markActivity(*ch, now, changed);
}

void World::refreshLive(SceneObject& o) {
    // The whole subtree's activity is settled before any hook runs, so a parent's
    // onCreate or onActivate already sees its active children as active.
    Lease<SceneObject*> changed(changedScratch_);
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : !o.isTemplate_;
    markActivity(o, parentActive, *changed);
    if (changed->empty() || changed->front() != &o) changed->insert(changed->begin(), &o);  // its components' switches may have changed
    // Hooks may change the tree or activity again; each object is synced to its
    // state at the moment it is reached, which is idempotent for ones already handled.
    for (SceneObject* obj : *changed) {
        Lease<Component*> lease(componentScratch_);
        std::vector<Component*>& comps = *lease;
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
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        c.isCollider_ = true;
        physics_.adopt(*col);
    }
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
    ref.linkParent(parent);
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
void walk(const std::vector<std::unique_ptr<SceneObject>>& list, const std::function<void(SceneObject&)>& fn) {
    for (size_t i = 0; i < list.size(); ++i) {
        SceneObject& o = *list[i];
        fn(o);
        walk(o.children(), fn);
    }
}
}  // namespace

SceneObject* World::find(std::string_view name) const {
    refreshLiveLists();
    if (const NameSlot* s = nameSlot(std::hash<std::string_view>{}(name)))
        for (SceneObject* o = s->first; o; o = o->nextNamed_)
            if (o->name_ == name) return o;
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    findAllWithTag(tag, out);
    return out;
}

void World::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) {
    out.clear();
    refreshLiveLists();
    for (auto& [t, list] : tagIndex_)
        if (t == tag) {
            out.reserve(list.capacity());  // room for as many as the scene may hold: no growth in play
            out.insert(out.end(), list.begin(), list.end());
        }
}

void World::forEachObject(const std::function<void(SceneObject&)>& fn) const { walk(roots_, fn); }

std::unique_ptr<SceneObject> World::copyHierarchy(const SceneObject& src) {
    countLoadedObject(src);
    RemapTable& table = remapScratch_;
    auto copy = std::make_unique<SceneObject>(*this, src.name_);
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    copy->transform_.setLocalPosition(src.transform_.localPosition());
    copy->transform_.setLocalRotation(src.transform_.localRotation());
    copy->transform_.setLocalScale(src.transform_.localScale());
    table.objects.emplace_back(&src, copy.get());
    for (auto& c : src.components_) {
        if (c->destroyQueued_) continue;
        std::unique_ptr<Component> cc = c->type_->clone(*c);
        cc->object_ = copy.get();
        table.components.emplace_back(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    copy->interestStale_ = true;
    for (auto& ch : src.children_) {
        if (ch->destroyQueued_) continue;
        auto kid = copyHierarchy(*ch);
        kid->linkParent(copy.get());
        copy->children_.push_back(std::move(kid));
    }
    return copy;
}

std::unique_ptr<SceneObject> World::copyDetached(const SceneObject& source) {
    // Not re-entrant: copying runs no game code but copy constructors.
    remapScratch_.clear();
    auto copy = copyHierarchy(source);
    remapScratch_.seal();
    remapAndAdopt(*copy);
    return copy;
}

// In copy order, so the colliders' serials follow the hierarchy as in a scene file.
void World::remapAndAdopt(SceneObject& o) {
    for (auto& c : o.components_) {
        for (const FieldInfo& f : c->type_->fields) f.remap(*c, remapScratch_);
        if (c->isCollider_) physics_.adopt(static_cast<Collider&>(*c));
    }
    for (auto& ch : o.children_) remapAndAdopt(*ch);
}

SceneObject& World::spawn(const SceneObject& source, SceneObject* parent) {
    return adoptObject(copyForSpawn(source), parent);
}

SceneObject& World::spawn(const SceneObject& source, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    auto copy = copyForSpawn(source);
    // Placed before it joins the scene, so its creation hooks see where it is.
    copy->linkParent(parent);
    copy->transform_.setPosition(position);
    copy->transform_.setRotation(rotation);
    copy->linkParent(nullptr);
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
            out->linkParent(nullptr);
            if (out->activeInHierarchy_) liveDirty_ = true;  // an active subtree moves: the lists' order changes
            return out;
        }
    return nullptr;
}

namespace {
void collectDescendants(const SceneObject& o, std::vector<Component*>& out) {
    for (auto& ch : o.children()) {
        for (size_t i = 0; i < ch->componentCount(); ++i) out.push_back(ch->componentAt(i));
        collectDescendants(*ch, out);
    }
}
}  // namespace

void World::sayGoodbye(SceneObject& obj) {
    // Deactivation first (top down), then destruction of everything created.
    obj.activeSelf_ = false;
    refreshLive(obj);
    Lease<Component*> comps(componentScratch_);
    collectDescendants(obj, *comps);
    obj.collectComponents(*comps);
    for (Component* c : *comps)
        if (c->created_) callSafely(*c, "onDestroy", [&] { c->onDestroy(); });
    endContactsOf(&obj, nullptr);
}

void World::freeObject(std::unique_ptr<SceneObject> obj) {
    sayGoodbye(*obj);
    obj.reset();
}

void World::unloadRoots(bool keepKept) {
    // Objects that goodbye hooks create at the root belong to the scene being left, so
    // they are told goodbye in turn.
    for (int pass = 0; pass < kMaxUnloadPasses; ++pass) {
        std::vector<std::unique_ptr<SceneObject>> leaving;
        for (auto& r : roots_)
            if (!keepKept || !r->keptAcrossLoads()) leaving.push_back(std::move(r));
        std::erase_if(roots_, [](auto& r) { return !r; });
        if (leaving.empty()) return;
        liveDirty_ = true;
        for (auto& r : leaving) freeObject(std::move(r));
    }
    const size_t before = roots_.size();
    std::erase_if(roots_, [&](auto& r) { return !keepKept || !r->keptAcrossLoads(); });
    if (roots_.size() != before)
        logError("unload: goodbye hooks kept creating objects; " + std::to_string(before - roots_.size()) +
                 " dropped without their goodbye");
    liveDirty_ = true;
}

void World::flushDestroyed() {
    // Each round walks a kept buffer swapped with the queue: goodbye hooks may queue more.
    while (!componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>>& queue = componentDestroyScratch_;
        std::swap(queue, componentDestroyQueue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            setLive(*c, false);
            if (c->created_) callSafely(*c, "onDestroy", [&] { c->onDestroy(); });
            if (c->isCollider_) endContactsOf(nullptr, static_cast<Collider*>(c));
            SceneObject& owner = *c->object_;
            std::erase_if(owner.components_, [&](auto& p) { return p.get() == c; });  // c is gone from here on
            owner.interestStale_ = true;
        }
        queue.clear();
    }
    while (!destroyQueue_.empty()) {
        std::vector<Ref<SceneObject>>& queue = destroyScratch_;
        std::swap(queue, destroyQueue_);
        for (auto& ref : queue) {
            SceneObject* o = ref.get();
            if (!o) continue;  // freed with an ancestor already
            sayGoodbye(*o);    // still under its parent, so its last hooks see where it was
            if (auto owned = takeFromParent(*o); owned && !keepForReuse(owned)) owned.reset();
        }
        queue.clear();
    }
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

// Only active subtrees hold live components, so the walk skips the rest.
void World::collectLive(const std::vector<std::unique_ptr<SceneObject>>& list) const {
    for (auto& o : list) {
        if (!o->activeInHierarchy_) continue;
        o->indexedIn_ = listGeneration_;
        for (auto& c : o->components_) {
            if (!c->liveState_) continue;
            c->listedIn_ = listGeneration_;
            liveComps_.push_back(c.get());
            if (c->isCollider_) liveCols_.push_back(static_cast<Collider*>(c.get()));
        }
        auto bucket = std::find_if(tagIndex_.begin(), tagIndex_.end(), [&](auto& e) { return e.first == o->tag_; });
        if (bucket == tagIndex_.end()) bucket = tagIndex_.insert(tagIndex_.end(), {o->tag_, {}});
        bucket->second.push_back(o.get());
        nameIndex_.emplace_back(o->nameHash_, o.get());
        linkName(*o, nullptr);
        collectLive(o->children_);
    }
}

void World::refreshLiveLists() const {
    if (!liveDirty_) return;
    liveDirty_ = false;
    ++liveVersion_;
    if (++listGeneration_ == 0) listGeneration_ = 1;  // what the old lists held reads as unlisted
    nameIndex_.clear();
    std::fill(nameSlots_.begin(), nameSlots_.end(), NameSlot{});
    nameSlotsUsed_ = 0;
    liveComps_.clear();
    liveCols_.clear();
    for (auto& e : tagIndex_) e.second.clear();  // buckets and their buffers stay for the next rebuild
    collectLive(roots_);
}

// Scene order is depth first: an object, its components, then its children. The first
// object after o and its components (its subtree, then what follows it) that `match`
// accepts, skipping inactive subtrees, which hold nothing listed.
template <class F>
bool World::findAfter(const SceneObject& o, F&& match, SceneObject*& found) const {
    found = nullptr;
    auto scan = [&](auto& self, SceneObject& x) -> bool {
        if (!x.activeInHierarchy_) return false;
        if (match(x)) {
            found = &x;
            return true;
        }
        for (auto& ch : x.children_)
            if (self(self, *ch)) return true;
        return false;
    };
    for (auto& ch : o.children_)
        if (scan(scan, *ch)) return true;
    for (const SceneObject* at = &o;;) {
        const auto& siblings = at->parent_ ? at->parent_->children_ : roots_;
        // From the back: spawned objects, the usual case, were added last.
        auto it = std::find_if(siblings.rbegin(), siblings.rend(), [&](auto& p) { return p.get() == at; });
        if (it == siblings.rend()) return false;
        for (auto next = it.base(); next != siblings.end(); ++next)
            if (scan(scan, **next)) return true;
        if (!at->parent_) return true;
        at = at->parent_;
    }
}

void World::listComponent(Component& c, bool live) {
    if (liveDirty_) return;  // the next rebuild lists it
    ++liveVersion_;
    const bool listed = c.listedIn_ == listGeneration_;
    if (listed == live) return;
    if (!live) {
        c.listedIn_ = 0;
        auto it = std::find(liveComps_.begin(), liveComps_.end(), &c);
        if (it != liveComps_.end()) liveComps_.erase(it);
        if (c.isCollider_)
            if (auto col = std::find(liveCols_.begin(), liveCols_.end(), &c); col != liveCols_.end()) liveCols_.erase(col);
        return;
    }
    // Before the first listed component after it: a later one of its object, else one further on.
    SceneObject& o = *c.object_;
    Component* next = nullptr;
    auto self = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    for (auto k = self; k != o.components_.end() && !next; ++k)
        if (k != self && (*k)->listedIn_ == listGeneration_) next = k->get();
    SceneObject* holder = nullptr;
    auto firstListed = [&](SceneObject& x) {
        for (auto& k : x.components_)
            if (k->listedIn_ == listGeneration_) return next = k.get(), true;
        return false;
    };
    if (self == o.components_.end() || (!next && !findAfter(o, firstListed, holder))) {
        liveDirty_ = true;  // not where the lists can place it
        return;
    }
    c.listedIn_ = listGeneration_;
    auto at = next ? std::find(liveComps_.begin(), liveComps_.end(), next) : liveComps_.end();
    if (c.isCollider_) {
        auto col = std::find_if(at, liveComps_.end(), [](Component* k) { return k->isCollider_; });
        liveCols_.insert(col == liveComps_.end() ? liveCols_.end()
                                                 : std::find(liveCols_.begin(), liveCols_.end(), *col),
                         static_cast<Collider*>(&c));
    }
    liveComps_.insert(at, &c);
}

void World::indexObject(SceneObject& o, bool active) {
    if (liveDirty_) return;
    const bool indexed = o.indexedIn_ == listGeneration_;
    if (indexed == active) return;
    auto bucket = std::find_if(tagIndex_.begin(), tagIndex_.end(), [&](auto& e) { return e.first == o.tag_; });
    if (!active) {
        o.indexedIn_ = 0;
        auto n = std::find_if(nameIndex_.begin(), nameIndex_.end(), [&](auto& e) { return e.second == &o; });
        if (n != nameIndex_.end()) nameIndex_.erase(n);
        unlinkName(o);
        if (bucket != tagIndex_.end())
            if (auto t = std::find(bucket->second.begin(), bucket->second.end(), &o); t != bucket->second.end())
                bucket->second.erase(t);
        return;
    }
    SceneObject* next = nullptr;
    if (!findAfter(o, [&](SceneObject& x) { return x.indexedIn_ == listGeneration_; }, next)) {
        liveDirty_ = true;
        return;
    }
    o.indexedIn_ = listGeneration_;
    auto at = next ? std::find_if(nameIndex_.begin(), nameIndex_.end(), [&](auto& e) { return e.second == next; })
                   : nameIndex_.end();
    // The name index holds every active object in scene order: the first of the same tag
    // after it comes next in the tag's bucket, and the first of the same name hash in its list.
    SceneObject *nextTagged = nullptr, *nextNamed = nullptr;
    const NameSlot* named = nameSlot(o.nameHash_);
    const bool namesAhead = named && named->first;  // else it is the only one of its name
    for (auto k = at; k != nameIndex_.end() && !(nextTagged && (nextNamed || !namesAhead)); ++k) {
        if (!nextTagged && k->second->tag_ == o.tag_) nextTagged = k->second;
        if (namesAhead && !nextNamed && k->first == o.nameHash_) nextNamed = k->second;
    }
    nameIndex_.insert(at, {o.nameHash_, &o});
    linkName(o, nextNamed);
    if (bucket == tagIndex_.end()) bucket = tagIndex_.insert(tagIndex_.end(), {o.tag_, {}});
    auto& list = bucket->second;
    list.insert(nextTagged ? std::find(list.begin(), list.end(), nextTagged) : list.end(), &o);
}

const std::vector<Collider*>& World::liveColliders() {
    refreshLiveLists();
    return liveCols_;
}

std::optional<RayHit> World::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    return Physics::raycast(liveColliders(), ray, maxDistance, layerMask);
}

std::optional<RayHit> World::raycastFromScreen(const Vec2& pixel, float maxDistance, std::uint32_t layerMask) {
    Camera* cam = mainCamera();
    if (!cam) return std::nullopt;
    return raycast(cam->screenPointToRay(pixel), maxDistance, layerMask);
}

std::vector<Component*> World::liveComponents() {
    refreshLiveLists();
    return liveComps_;
}

// ---------------------------------------------------------------- sequences and timers

void World::resumeRun(SequenceRun& run) {
    if (run.finished() || run.executing) return;
    run.executing = true;
    {
        InHook in(hookDepth_);
        run.leaf.resume();
    }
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

namespace {
std::shared_ptr<SequenceRun> makeRun() {
    auto run = std::make_shared<SequenceRun>();
    run->name.reserve(64);  // any name it is reused for later fits
    return run;
}
}  // namespace

std::shared_ptr<SequenceRun> World::newRun() {
    if (spareRuns_.empty()) return makeRun();
    std::shared_ptr<SequenceRun> run = std::move(spareRuns_.back());
    spareRuns_.pop_back();
    run->owner = nullptr;
    run->name.clear();
    run->root.reset();
    run->leaf = {};
    run->wakeAt = 0;
    run->wakeFrame = 0;
    run->stopped = false;
    run->executing = false;
    run->nextOfOwner = nullptr;
    return run;
}

void World::reserveRuns(size_t count) {
    runs_.reserve(count);
    spareRuns_.reserve(count);
    while (runs_.size() + spareRuns_.size() < count) spareRuns_.push_back(makeRun());
}

void World::addTimer(Component& owner, std::string_view name, float delay) {
    const TypeInfo::Call* call = owner.type_ ? owner.type_->callEntry(name) : nullptr;
    if (!call) return;
    timers_.push_back({Ref<Component>(&owner), call, time_.time + delay, time_.frame + 1});
}

// Marked, not removed: the timer phase may be walking the list, and a cancelled call
// that is already due must not run either.
void World::cancelTimers(Component& owner, std::string_view name) {
    for (Timer& t : timers_)
        if (t.owner.get() == &owner && (name.empty() || t.call->first == name)) t.done = true;
}

bool World::hasTimer(const Component& owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.done && t.owner.get() == &owner && t.call->first == name; });
}

void World::runSequencesAndTimers() {
    const size_t count = runs_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<SequenceRun> run = runs_[i];
        if (run->finished()) continue;
        if (time_.frame < run->wakeFrame || time_.time + kWaitEpsilon < run->wakeAt) continue;
        resumeRun(*run);
    }
    std::erase_if(runs_, [&](std::shared_ptr<SequenceRun>& r) {
        if (!r->finished()) return false;
        if (r.use_count() == 1) spareRuns_.push_back(std::move(r));
        return true;
    });

    // Timers due now, in the order they were set; ones added meanwhile wait for the next frame.
    const size_t timers = timers_.size();
    for (size_t i = 0; i < timers; ++i) {
        Timer& t = timers_[i];
        if (t.done) continue;
        Component* c = t.owner.get();
        if (!c) {
            t.done = true;
            continue;
        }
        if (time_.frame < t.wakeFrame || time_.time + kWaitEpsilon < t.wakeAt) continue;
        t.done = true;
        const TypeInfo::Call* call = t.call;  // the list may grow while it runs
        callSafely(*c, "delayed call", [&] { call->second(*c); });
    }
    std::erase_if(timers_, [](const Timer& t) { return t.done; });
}

// ---------------------------------------------------------------- the frame

void World::runStarts() {
    // Swapped with a kept buffer: starts may queue more starts, for the next round.
    std::swap(pendingStart_, startScratch_);
    for (auto& ref : startScratch_) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        if (!c->live()) continue;  // queued again when it next goes live
        c->started_ = true;
        callSafely(*c, "onStart", [&] { c->onStart(); });
    }
    startScratch_.clear();
}

void World::runSteps() {
    time_.stepAccumulator += static_cast<double>(time_.deltaTime);
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    while (time_.stepAccumulator + kWaitEpsilon >= time_.fixedStep && steps < time_.maxStepsPerFrame) {
        time_.stepAccumulator -= time_.fixedStep;
        ++steps;
        time_.deltaTime = time_.fixedStep;
        // What the previous step spawned starts now, so it moves and hears contacts from this step on.
        runStarts();
        auto t0 = Clock::now();
        refreshLiveLists();
        phaseList_.assign(liveComps_.begin(), liveComps_.end());
        for (Component* c : phaseList_)
            if (c->started_ && c->live()) callSafely(*c, "onStep", [&] { c->onStep(); });
        stats_.stepSeconds += secondsSince(t0);

        t0 = Clock::now();
        // A collider takes part once it has started: nothing hears a contact before its onStart.
        refreshLiveLists();
        stepColliders_.clear();
        for (Collider* col : liveCols_)
            if (col->started_) stepColliders_.push_back(col);
        for (const TriggerEvent& e : physics_.step(stepColliders_, triggerEvents_)) {
            noteContact(e);
            deliverContact(e.first->object(), e.second->object(), e.enter);
            deliverContact(e.second->object(), e.first->object(), e.enter);
        }
        stats_.triggerSeconds += secondsSince(t0);
    }
    if (steps == time_.maxStepsPerFrame && time_.stepAccumulator > time_.fixedStep)
        time_.stepAccumulator = 0;  // too far behind: drop the backlog rather than spiral
    stats_.steps = steps;
    time_.deltaTime = frameDelta;
}

void World::deliverContact(SceneObject& mine, SceneObject& theirs, bool enter) {
    // Every component live when this side's delivery begins hears the contact,
    // even after an earlier one switched the object off (a bullet that hides
    // itself and its add-on that releases a second missile).
    Lease<Component*> lease(componentScratch_);
    std::vector<Component*>& comps = *lease;
    mine.collectComponents(comps);
    std::erase_if(comps, [](Component* c) { return !c->live() || !c->started_; });
    for (Component* c : comps) {
        if (enter)
            callSafely(*c, "onTriggerEnter", [&] { c->onTriggerEnter(theirs); });
        else
            callSafely(*c, "onTriggerExit", [&] { c->onTriggerExit(theirs); });
    }
}

void World::noteContact(const TriggerEvent& e) {
    compactContacts();
    if (e.enter) {
        const auto at = static_cast<std::uint32_t>(contacts_.size());
        contacts_.push_back({e.first, e.second, e.first, e.second});
        contactKeys_.insert(e.first, e.second, at);
        ++e.first->worldContacts_.n;
        ++e.second->worldContacts_.n;
        return;
    }
    // The earliest entry of the pair whose sides are both still what it names (a freed
    // collider's address may have been taken by a new one): an exit ends one contact.
    const Collider* a = e.first;
    const Collider* b = e.second;
    const auto& slots = contactKeys_.slots;
    if (slots.empty()) return;
    const size_t mask = slots.size() - 1;
    std::uint32_t best = ContactIndex::kEmpty;
    for (size_t i = contactKeys_.home(a, b); slots[i].at != ContactIndex::kEmpty; i = (i + 1) & mask) {
        const ContactIndex::Slot& k = slots[i];
        if (!((k.a == a && k.b == b) || (k.a == b && k.b == a)) || k.at >= best) continue;
        const ContactEntry& c = contacts_[k.at];
        if (c.first.get() == k.a && c.second.get() == k.b) best = k.at;
    }
    if (best != ContactIndex::kEmpty) eraseContact(best);
}

void World::eraseContact(size_t k) {
    ContactEntry& c = contacts_[k];
    contactKeys_.erase(c.a, c.b, static_cast<std::uint32_t>(k));
    if (Collider* x = c.first.get()) --x->worldContacts_.n;
    if (Collider* y = c.second.get()) --y->worldContacts_.n;
    c = {};
    ++contactHoles_;
}

void World::compactContacts() {
    // Before the list would grow for its holes, or once they are most of it; never under a walk.
    const size_t n = contacts_.size();
    if (contactWalks_ || !contactHoles_) return;
    if (!(contactHoles_ * 2 > n + 64 || (n == contacts_.capacity() && contactHoles_ * 4 >= n))) return;
    std::erase_if(contacts_, [](const ContactEntry& c) { return !c.a; });
    contactHoles_ = 0;
    contactKeys_.clear();
    for (std::uint32_t k = 0; k < contacts_.size(); ++k) contactKeys_.insert(contacts_[k].a, contacts_[k].b, k);
}

size_t World::ContactIndex::home(const Collider* a, const Collider* b) const {
    auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
    if (x > y) std::swap(x, y);
    std::uint64_t h = x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (slots.size() - 1);
}

void World::ContactIndex::reserve(size_t contacts) {
    if (slots.size() >= contacts * 2) return;
    size_t size = std::max<size_t>(64, slots.size());
    while (size < contacts * 2) size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots);
    used = 0;
    for (const Slot& k : old)
        if (k.at != kEmpty) insert(k.a, k.b, k.at);
}

void World::ContactIndex::insert(const Collider* a, const Collider* b, std::uint32_t at) {
    if ((used + 1) * 2 > slots.size()) reserve(std::max(used + 1, slots.size()));
    const size_t mask = slots.size() - 1;
    size_t i = home(a, b);
    while (slots[i].at != kEmpty) i = (i + 1) & mask;
    slots[i] = {a, b, at};
    ++used;
}

void World::ContactIndex::erase(const Collider* a, const Collider* b, std::uint32_t at) {
    if (slots.empty()) return;
    const size_t mask = slots.size() - 1;
    size_t i = home(a, b);
    while (slots[i].at != at) {
        if (slots[i].at == kEmpty) return;
        i = (i + 1) & mask;
    }
    // Later entries of the run move back into the gap unless their home lies after it.
    for (size_t j = i;;) {
        j = (j + 1) & mask;
        if (slots[j].at == kEmpty) break;
        const size_t h = home(slots[j].a, slots[j].b);
        const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (stays) continue;
        slots[i] = slots[j];
        i = j;
    }
    slots[i] = {};
    --used;
}

void World::ContactIndex::clear() {
    std::fill(slots.begin(), slots.end(), Slot{});
    used = 0;
}

bool World::anyListed(const SceneObject& o) {
    for (const auto& c : o.components_)
        if (c->isCollider_ && static_cast<const Collider&>(*c).worldContacts_.n) return true;
    for (const auto& ch : o.children_)
        if (anyListed(*ch)) return true;
    return false;
}

namespace {
// The colliders of a going object (and its subtree) that have listed contacts, up to a
// handful; more, and the walk tests every entry the long way.
struct Going {
    static constexpr int kMax = 16;
    const Collider* at[kMax];
    int n = 0;
    bool overflow = false;
    bool has(const Collider* c) const {
        for (int k = 0; k < n; ++k)
            if (at[k] == c) return true;
        return false;
    }
};
}  // namespace

void World::endContactsOf(const SceneObject* dying, const Collider* only) {
    // Most objects that go have no listed contact: then the list is not read at all.
    if (only ? only->worldContacts_.n == 0 : !anyListed(*dying)) return;
    auto goes = [&](const Collider* c) {
        if (!c) return false;
        if (only) return c == only;
        return &c->object() == dying || c->object().isDescendantOf(*dying);
    };
    // An entry that names none of the going colliders by address is passed over without
    // reading its references, and the walk ends once none of them has a listed contact
    // left. What that leaves alone is only entries a freed collider left, which name no
    // one and are never delivered.
    Going going;
    const auto note = [&](const SceneObject& o, const auto& self) -> void {
        for (const auto& c : o.components_) {
            if (!c->isCollider_ || !static_cast<const Collider&>(*c).worldContacts_.n) continue;
            if (going.n == Going::kMax)
                going.overflow = true;
            else
                going.at[going.n++] = static_cast<const Collider*>(c.get());
        }
        for (const auto& ch : o.children_) self(*ch, self);
    };
    if (only)
        going.at[going.n++] = only;
    else
        note(*dying, note);
    const bool sure = !going.overflow;
    const auto anyLeft = [&] {
        for (int k = 0; k < going.n; ++k)
            if (going.at[k]->worldContacts_.n) return true;
        return false;
    };
    ++contactWalks_;
    for (size_t i = 0; i < contacts_.size(); ++i) {
        if (!contacts_[i].a) continue;  // a hole
        if (sure && !going.has(contacts_[i].a) && !going.has(contacts_[i].b)) continue;
        Collider* a = contacts_[i].first.get();
        Collider* b = contacts_[i].second.get();
        const bool aGoes = goes(a), bGoes = goes(b);
        if (!aGoes && !bGoes && a && b) continue;
        eraseContact(i);  // first: the exit's hooks may end more
        // As when a partner is deactivated: each side still live hears the exit (the one
        // that goes only when just its collider goes), naming the other.
        if (a && b) {
            Collider* stays = aGoes ? b : a;
            Collider* leaves = aGoes ? a : b;
            deliverContact(stays->object(), leaves->object(), false);
            deliverContact(leaves->object(), stays->object(), false);
        }
        if (sure && !anyLeft()) break;
    }
    --contactWalks_;
    compactContacts();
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
        Lease<Component*> comps(componentScratch_);
        o->collectComponents(*comps);
        for (Component* c : *comps)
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
    refreshLiveLists();
    phaseList_.assign(liveComps_.begin(), liveComps_.end());
    stats_.liveComponents = phaseList_.size();
    for (Component* c : phaseList_)
        if (c->started_ && c->live()) callSafely(*c, "onFrame", [&] { c->onFrame(); });
}

void World::frame(float realSeconds) {
    if (inFrame_ || hookDepth_ > 0) {
        // A frame inside a frame would clear the lists and events the outer one is walking.
        logError("frame() from inside a frame or a hook; ignored");
        return;
    }
    const auto frameStart = Clock::now();
    stats_ = {};
    inFrame_ = true;
    ++time_.frame;
    if (inputSource_) realSeconds = inputSource_->frameSeconds(realSeconds);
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
        // Taken out first: a creation hook of the new scene may ask for the next one.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        auto built = std::move(pendingBuilt_);
        pendingBuilt_.clear();
        installScene(name, std::move(built));
    }
    inFrame_ = false;
    stats_.otherSeconds = secondsSince(frameStart) - stats_.stepSeconds - stats_.triggerSeconds - stats_.frameSeconds -
                          stats_.sequenceSeconds;
}

}  // namespace eng
