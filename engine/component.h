#pragma once
// Base of every behaviour attached to a scene object.
//
// The engine calls the lifecycle hooks below; the order within a frame and a
// scene load is documented in docs/engine.md. A component is "live" while it
// is enabled and its object is active in the hierarchy; only live components
// get start, step, frame, trigger and pointer calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/sequence.h"

namespace eng {

class SceneObject;
class Transform;
class World;
struct TypeInfo;

class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component& other);  // copies fields; runtime state starts fresh
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // ---- where it lives
    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    // ---- switches
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool live() const;  // enabled and active in the hierarchy
    bool destroyed() const { return destroyQueued_; }  // queued for removal at the end of the frame
    bool started() const { return started_; }          // its onStart has run (or is running)

    // ---- lifecycle hooks
    virtual void onCreate() {}                        // once, when the object first becomes active
    virtual void onActivate() {}                      // each time it becomes live
    virtual void onStart() {}                         // once, before its first step or frame
    virtual void onStep() {}                          // each physics step
    virtual void onFrame() {}                         // each frame
    virtual void onTriggerEnter(SceneObject& other) { (void)other; }
    virtual void onTriggerExit(SceneObject& other) { (void)other; }
    virtual void onPointerDown() {}                   // press began over this object's collider
    virtual void onPointerTap() {}                    // released over the object the press began on
    virtual void onPointerLeave() {}                  // pointer moved off this object
    virtual void onDeactivate() {}                    // each time it stops being live, and before destruction
    virtual void onDestroy() {}                       // once, when freed

    // ---- timed sequences (registered by name in the component's type)
    void startSequence(std::string_view name);  // first step runs now; replaces a run of the same name
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool sequenceRunning(std::string_view name) const;

    // ---- delayed calls (registered by name in the component's type)
    void invoke(std::string_view name, float delaySeconds);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();  // all
    bool invokePending(std::string_view name) const;

private:
    friend class SceneObject;
    friend class World;
    friend class SceneReader;
    void forgetRun(SequenceRun& run);

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool liveState_ = false;  // last live state reported through onActivate/onDeactivate
    bool destroyQueued_ = false;
    bool isCollider_ = false;  // noted once when the world adopts it, so the live lists need no casts
    std::uint32_t listedIn_ = 0;  // the live lists' generation that holds it (0: none)
    SequenceRun* firstRun_ = nullptr;  // the runs it has going, linked through them; the world owns them
};

}  // namespace eng
