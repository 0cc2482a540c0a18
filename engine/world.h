#pragma once
// The world: the one scene hierarchy of the process, its templates, clocks,
// input, physics, presentation state, storage and scene loading, and the
// frame function the platform (or the headless runner) calls.
//
// Frame order (World::frame):
//   1. input for this frame is read from the input source
//   2. pending starts run (components made live since the last frame)
//   3. physics steps, from an accumulator of scaled time (capped): pending
//        starts (what the step before spawned), onStep of every live started
//        component, then trigger exits and entries
//   4. pointer events: press, tap and leave on the object under the pointer
//   5. onFrame of every live component
//   6. timed sequences and delayed calls that are due resume
//   7. queued destructions, then a requested scene load
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/model.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/render.h"
#include "engine/scene_object.h"
#include "engine/storage.h"
#include "engine/time.h"

namespace eng {

struct WorldSettings {
    std::vector<std::filesystem::path> assetRoots;  // each holds scenes/, templates/, materials.json
    std::filesystem::path dataDir;                  // empty: the per-user data directory
    std::uint64_t seed = 1;
    float fixedStep = 0.02f;
    int maxStepsPerFrame = 8;
    float maxFrameTime = 0.25f;
};

// Phase timings of the last frame, for benchmarks and the overlay.
struct FrameStats {
    double stepSeconds = 0, triggerSeconds = 0, frameSeconds = 0, sequenceSeconds = 0, otherSeconds = 0;
    int steps = 0;
    size_t liveComponents = 0;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- engine services
    ComponentRegistry& registry() { return registry_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Physics& physics() { return physics_; }
    RenderSettings& renderSettings() { return renderSettings_; }
    MaterialLibrary& materials() { return materials_; }
    ModelLibrary& models() { return models_; }
    AudioState& audio() { return audio_; }
    Storage& storage() { return storage_; }
    Preferences& preferences() { return *preferences_; }
    Random& random() { return random_; }
    const WorldSettings& settings() const { return settings_; }
    const FrameStats& stats() const { return stats_; }

    void setInputSource(std::shared_ptr<InputSource> source) { inputSource_ = std::move(source); }
    // Called as each scene is put in place: after the old scene is freed, before the first
    // object of the new one is created (a replay reseeds the generator there).
    void setSceneInstallHook(std::function<void(const std::string& scene)> hook) { sceneInstallHook_ = std::move(hook); }
    const std::shared_ptr<InputSource>& inputSource() const { return inputSource_; }

    // ---- the frame
    void frame(float realSeconds);  // one frame; see the order above

    // ---- objects
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Active objects only, depth-first in scene order.
    SceneObject* find(std::string_view name) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag);
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out);  // into a buffer the caller reuses
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;  // every scene object, active or not

    // A deep copy named after the source with "(Clone)", placed at a world
    // position and rotation (or at the source's local placement), under a
    // parent or at the root. References inside the copied hierarchy point to
    // the copy; references outside it are kept.
    SceneObject& spawn(const SceneObject& source, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);
    SceneObject& spawn(const SceneObject& source, SceneObject* parent = nullptr);

    // Queued; happens at the end of the frame, children with it.
    void destroy(SceneObject& object);
    void destroy(Component& component);

    // ---- templates: live inactive prototypes, kept for the whole process
    // Loads assets/templates/NAME.json on first use. NAME is the file's; the object
    // keeps the name its file gives it (default NAME), which its copies carry.
    SceneObject* findTemplate(std::string_view name);
    SceneObject& addTemplate(std::string name);          // an empty prototype built in code
    // A copy that is not yet in the scene, same name, references remapped.
    std::unique_ptr<SceneObject> copyDetached(const SceneObject& source);

    // ---- scenes
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    // Reads and builds the scene now and puts it in place of the current one at the
    // end of the frame; false (logged, nothing changes) when the name is not in the
    // catalogue or the file is bad. A later request in the same frame replaces it.
    bool loadScene(std::string_view name);
    // Loads at once, outside a frame (start-up, tests); false on any error, the current scene kept.
    // From inside a frame or a hook it would free the tree being walked: it is logged and
    // becomes loadScene.
    bool loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    std::optional<std::filesystem::path> assetPath(const std::string& relative) const;

    // ---- camera and rays
    Camera* mainCamera() const;  // the live Camera on "Main Camera", else the first live camera
    std::optional<RayHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask = 0xffffffffu);
    std::optional<RayHit> raycastFromScreen(const Vec2& pixel, float maxDistance, std::uint32_t layerMask = 0xffffffffu);
    // Tells every live component of the object `onPointerTap`, as a tap released over it would.
    void tap(SceneObject& object);

    // ---- for the platform layer and tools
    std::vector<Component*> liveComponents();
    size_t sequenceCount() const { return runs_.size(); }  // timed sequences running or waiting
    size_t keptCopies(const SceneObject& source) const;  // destroyed or made-ahead copies the next spawns reuse
    // The live components of a type, in scene order, in a list the world keeps (nothing is
    // allocated once it has grown): valid until the next call for the same type.
    template <class T>
    const std::vector<T*>& liveComponentsOf();

    // ---- internals used by components and objects
    void onActivationChanged(SceneObject& object);  // after a setActive
    void scheduleRun(std::shared_ptr<SequenceRun> run) { runs_.push_back(std::move(run)); }
    std::shared_ptr<SequenceRun> newRun();  // a fresh run, reusing one that has ended when it can
    void addTimer(Component& owner, std::string_view name, float delay);
    void cancelTimers(Component& owner, std::string_view name);  // empty name: all
    bool hasTimer(const Component& owner, std::string_view name) const;
    void adoptComponent(SceneObject& owner, Component& c);  // collider serial, live state
    // Puts a built hierarchy into the scene (under parent or as a root) and activates it.
    SceneObject& adoptObject(std::unique_ptr<SceneObject> obj, SceneObject* parent);
    void refreshLive(SceneObject& obj);
    void sceneChanged() { liveDirty_ = true; }  // order, a name or a tag changed: the live lists are rebuilt on next use
    bool inFrame() const { return inFrame_; }
    void resumeRun(SequenceRun& run);  // runs one step; frees the run if it ended or was stopped
    std::unique_ptr<SceneObject> takeFromParent(SceneObject& obj);  // no lifecycle calls
    void addRoot(std::unique_ptr<SceneObject> obj) { roots_.push_back(std::move(obj)); }
    void countLoadedObject(const SceneObject& o);  // during a load: throws SceneError past the bound

private:
    struct Timer {
        Ref<Component> owner;
        const TypeInfo::Call* call;  // the registered name and function
        double wakeAt;
        std::uint64_t wakeFrame;
        bool done = false;  // ran or was cancelled; swept at the end of the timer phase
    };

    void runStarts();
    void runSteps();
    void runPointerEvents();
    void runFrameUpdates();
    void runSequencesAndTimers();
    void flushDestroyed();
    std::optional<std::vector<std::unique_ptr<SceneObject>>> buildScene(std::string_view name);  // logged on failure
    void installScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> built);
    void freeObject(std::unique_ptr<SceneObject> obj);
    static void markTemplate(SceneObject& root);  // the whole hierarchy becomes a prototype
    void sayGoodbye(SceneObject& obj);  // deactivation, then onDestroy, while it is still where it was
    void deliverContact(SceneObject& mine, SceneObject& theirs, bool enter);
    void noteContact(const TriggerEvent& e);
    // Contacts of colliders about to be freed (on `dying` and below, or just `only`) end with an exit to the partner.
    void endContactsOf(const SceneObject* dying, const Collider* only);
    void unloadRoots(bool keepKept);
    void setLive(Component& c, bool live);
    void markActivity(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed);
    template <class F>
    void callSafely(Component& c, const char* hook, F&& fn);
    void refreshLiveLists() const;
    void collectLive(const std::vector<std::unique_ptr<SceneObject>>& list) const;
    // Kept up to date in place while the lists are clean, in scene order.
    void listComponent(Component& c, bool live);
    void indexObject(SceneObject& o, bool active);
    template <class F>
    bool findAfter(const SceneObject& o, F&& match, SceneObject*& found) const;  // false: o is not in the tree
    const std::vector<Collider*>& liveColliders();
    std::unique_ptr<SceneObject> copyHierarchy(const SceneObject& src);
    struct SpawnPool;
    SpawnPool& poolOf(const SceneObject& source);
    std::unique_ptr<SceneObject> copyForSpawn(const SceneObject& source);  // a kept copy made fresh, else a new one
    std::unique_ptr<SceneObject> copyAhead(const SceneObject& source);     // a copy to keep, with room for its spawned name
    std::unique_ptr<SceneObject> reuseCopy(SpawnPool& pool, const SceneObject& source);  // null when none is kept
    void recopyHierarchy(SceneObject& copy, const SceneObject& src);
    bool keepForReuse(std::unique_ptr<SceneObject>& copy);  // after its goodbye; false: free it
    void dropStalePools();
    void reserveCopies(const SceneObject& source, size_t count);  // kept copies until `count` are made
    size_t copiesToMake(const SceneObject& source, size_t count) const;  // what reserveCopies would make now
    // Template roots named by fields under `roots` and by the templates they lead to, with their reference counts.
    std::vector<std::pair<const SceneObject*, size_t>> copiesAhead(const std::vector<const SceneObject*>& roots) const;
    // Adds the copies a built scene will keep ahead to the load's count; throws SceneError past the bound.
    void countCopiesAhead(const std::string& file, const std::vector<std::unique_ptr<SceneObject>>& built);
    void reserveRuns(size_t count);                                // runs in use and spare, at least `count`
    void reserveForScene();
    void preloadModels();
    void remapAndAdopt(SceneObject& copy);
    void buildCatalogue();

    // Buffers that nested calls (a hook that activates another object) each need their own of.
    template <class T>
    struct ScratchStack {
        std::deque<std::vector<T>> buffers;  // a deque keeps leased buffers in place as it grows
        size_t depth = 0;
    };
    template <class T>
    class Lease {
    public:
        explicit Lease(ScratchStack<T>& s) : stack_(s) {
            if (s.depth == s.buffers.size()) s.buffers.emplace_back();
            buffer_ = &s.buffers[s.depth++];
            buffer_->clear();
        }
        ~Lease() { --stack_.depth; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return *buffer_; }
        std::vector<T>* operator->() { return buffer_; }

    private:
        ScratchStack<T>& stack_;
        std::vector<T>* buffer_;
    };

    WorldSettings settings_;
    ComponentRegistry registry_;
    Time time_;
    Input input_;
    std::shared_ptr<InputSource> inputSource_;
    std::function<void(const std::string&)> sceneInstallHook_;
    Screen screen_;
    Physics physics_;
    std::vector<TriggerEvent> triggerEvents_;  // reused by every physics step
    RenderSettings renderSettings_;
    MaterialLibrary materials_;
    AudioState audio_;
    Storage storage_;
    std::unique_ptr<Preferences> preferences_;
    Random random_;
    ModelLibrary models_;  // after the settings it catalogues
    FrameStats stats_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Destroyed spawned copies, by source, made fresh again by the next spawn of that source.
    struct SpawnPool {
        Ref<SceneObject> source;
        std::vector<std::unique_ptr<SceneObject>> spare;
        size_t made = 0;  // copies made of it, kept ones included
    };
    std::vector<SpawnPool> spawnPools_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::map<std::string, SceneObject*, std::less<>> templateKeys_;
    std::map<std::string, std::filesystem::path, std::less<>> templateCatalogue_;  // plain names of templates/*.json
    std::vector<std::string> templatesLoading_;  // the chain of templates being built, outermost first
    int loadDepth_ = 0;                          // scene and template builds in progress
    size_t loadObjects_ = 0;                     // objects made so far by the file being built
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::shared_ptr<SequenceRun>> runs_;
    std::vector<std::shared_ptr<SequenceRun>> spareRuns_;  // ended runs nobody holds, kept for reuse
    std::vector<Timer> timers_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<SceneObject>> destroyScratch_;            // the round being freed
    std::vector<Ref<Component>> componentDestroyScratch_;
    std::vector<std::pair<std::string, std::filesystem::path>> catalogue_;
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::unique_ptr<SceneObject>> pendingBuilt_;  // read and built, not yet in the scene
    bool inFrame_ = false;
    int hookDepth_ = 0;  // game code (hooks, sequence steps) running right now

    // Live lists and indexes of active objects, in scene order: kept up to date as
    // components go live and objects activate, rebuilt (into the same buffers) on first
    // use after a move in the hierarchy, a new name or tag, or an unload.
    mutable bool liveDirty_ = true;
    mutable std::uint32_t listGeneration_ = 1;  // what listedIn_ / indexedIn_ hold while listed
    mutable std::vector<Component*> liveComps_;
    mutable std::vector<Collider*> liveCols_;
    mutable std::vector<std::pair<std::string, std::vector<SceneObject*>>> tagIndex_;
    mutable std::vector<std::pair<size_t, SceneObject*>> nameIndex_;  // name hash, object
    // Active objects by name hash, open addressing: each slot heads a list through the
    // objects of that hash in scene order, so find is one probe and a short walk.
    struct NameSlot {
        size_t hash = 0;
        SceneObject* first = nullptr;
        SceneObject* last = nullptr;
        bool used = false;  // kept when its list empties: the name usually comes back
    };
    mutable std::vector<NameSlot> nameSlots_;  // a power of two long, at most half used
    mutable size_t nameSlotsUsed_ = 0;
    NameSlot* nameSlot(size_t hash) const;  // null when the hash has none
    NameSlot& addNameSlot(size_t hash) const;
    void reserveNames(size_t names) const;
    void linkName(SceneObject& o, SceneObject* before) const;  // before: the next of its hash in scene order, or null
    void unlinkName(SceneObject& o) const;
    mutable std::uint64_t liveVersion_ = 0;                           // counts the rebuilds
    struct TypedLiveList {
        virtual ~TypedLiveList() = default;
        std::uint64_t version = ~std::uint64_t{0};
    };
    template <class T>
    struct TypedLiveListOf : TypedLiveList {
        std::vector<T*> items;
    };
    std::vector<std::pair<std::type_index, std::unique_ptr<TypedLiveList>>> typedLive_;  // liveComponentsOf's lists
    // Per-frame buffers, reused.
    std::vector<Component*> phaseList_;        // what one phase walks; hooks may change the live lists meanwhile
    std::vector<Collider*> stepColliders_;     // live started colliders handed to the physics step
    // Contacts entered and not yet exited, in the order they were delivered. An ended one
    // stays as a hole (a walk by position survives the exits its hooks cause) until the
    // list would grow; contactKeys_ finds an entry by its pair's addresses.
    struct ContactEntry {
        Ref<Collider> first, second;
        const Collider* a = nullptr;  // the same, by address; null once ended
        const Collider* b = nullptr;
    };
    // Open addressing over the listed contacts, a power of two long and at most half used.
    struct ContactIndex {
        static constexpr std::uint32_t kEmpty = 0xffffffffu;
        struct Slot {
            const Collider* a = nullptr;
            const Collider* b = nullptr;
            std::uint32_t at = kEmpty;  // position in contacts_
        };
        std::vector<Slot> slots;
        size_t used = 0;
        void reserve(size_t contacts);  // room for that many without growing
        void insert(const Collider* a, const Collider* b, std::uint32_t at);
        void erase(const Collider* a, const Collider* b, std::uint32_t at);
        void clear();
        size_t home(const Collider* a, const Collider* b) const;  // the same for (b, a)
    };
    std::vector<ContactEntry> contacts_;
    ContactIndex contactKeys_;
    size_t contactHoles_ = 0;
    int contactWalks_ = 0;  // walks of contacts_ by position under way: no compaction meanwhile
    void eraseContact(size_t k);
    void compactContacts();
    static bool anyListed(const SceneObject& o);  // a collider on it or below is in a listed contact
    std::vector<Ref<Component>> startScratch_;
    ScratchStack<SceneObject*> changedScratch_;
    ScratchStack<Component*> componentScratch_;
    RemapTable remapScratch_;
    Ref<SceneObject> pointerPressTarget_;
    Ref<SceneObject> pointerHover_;
    std::vector<InputEvent> eventScratch_;
};

// ---- template members needing the world

template <class T>
T& SceneObject::addComponent() {
    const TypeInfo& info = world_->registry().of<T>();
    return static_cast<T&>(addComponent(info, std::make_unique<T>()));
}

template <class T>
const std::vector<T*>& World::liveComponentsOf() {
    refreshLiveLists();
    TypedLiveList* found = nullptr;
    for (auto& [type, list] : typedLive_)
        if (type == typeid(T)) found = list.get();
    if (!found) found = typedLive_.emplace_back(typeid(T), std::make_unique<TypedLiveListOf<T>>()).second.get();
    auto& list = static_cast<TypedLiveListOf<T>&>(*found);
    if (list.version != liveVersion_) {
        list.items.clear();
        for (Component* c : liveComps_)
            if (auto* t = dynamic_cast<T*>(c)) list.items.push_back(t);
        list.version = liveVersion_;
    }
    return list.items;
}

}  // namespace eng
