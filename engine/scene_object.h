#pragma once
// A scene object: a named node of the scene hierarchy with a transform and a
// list of components. Objects are owned by their parent (roots by the world);
// destruction is queued and happens at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace eng {

class World;

class SceneObject : public Lifetime {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // ---- identity
    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    // For the trigger step: the bits of the tags its components hear (TypeInfo::hears), and its own tag's.
    std::uint64_t hearsTags() const {
        if (interestStale_) refreshInterest();
        return hears_;
    }
    std::uint64_t tagBits() const {
        if (interestStale_) refreshInterest();
        return tagBit_;
    }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    // ---- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool isTemplate() const { return isTemplate_; }  // a prototype held by the engine, never live
    bool destroyed() const { return destroyQueued_; }

    // ---- hierarchy
    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* findChild(std::string_view nameOrPath) const;  // "a" or "a/b", active or not
    size_t siblingIndex() const;
    // Moves under a new parent (null: to the scene root). keepWorld keeps the world placement.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    bool isDescendantOf(const SceneObject& other) const;

    // ---- components
    template <class T>
    T& addComponent();
    Component& addComponent(const TypeInfo& type);
    Component& addComponent(const TypeInfo& type, std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;  // into a buffer the caller reuses (cleared first)
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;  // self first, then depth-first
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;  // self first, then up the chain
    size_t componentCount() const { return components_.size(); }
    Component* componentAt(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }
    size_t indexOfComponent(const Component& c) const;

    // ---- survival across scene loads (roots only, like the whole subtree)
    void keepAcrossLoads() { keep_ = true; }
    bool keptAcrossLoads() const { return keep_; }

private:
    friend class World;
    friend class Transform;
    friend class SceneReader;

    // Every change of parent goes through here, so the transform drops what it kept of the world.
    void linkParent(SceneObject* p) {
        parent_ = p;
        transform_.parentChanged();
    }
    void refreshActive(bool parentActive);
    void renewAll();  // itself, its components and its subtree: every reference to them reads as empty
    void collectComponents(std::vector<Component*>& out) const;
    void refreshInterest() const;

    World* world_;
    std::string name_;
    size_t nameHash_ = 0;  // of name_, for the world's name index
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::uint32_t indexedIn_ = 0;  // the name and tag indexes' generation that holds it (0: none)
    SceneObject* prevNamed_ = nullptr;  // neighbours in the name index's list of its name, while indexed
    SceneObject* nextNamed_ = nullptr;
    bool isTemplate_ = false;
    bool keep_ = false;
    bool destroyQueued_ = false;
    Ref<SceneObject> spawnedFrom_;  // the source this root was spawned from, whose copies the world reuses
    SceneObject* parent_ = nullptr;  // beside the transform: the trigger step reads both
    mutable bool interestStale_ = true;  // after a change of tag or components
    mutable std::uint64_t hears_ = 0, tagBit_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- template members

template <class T>
T* SceneObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    getComponents(out);
    return out;
}

template <class T>
void SceneObject::getComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf_) continue;
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return out;
    auto mine = getComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf_) continue;
        auto sub = ch->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace eng
