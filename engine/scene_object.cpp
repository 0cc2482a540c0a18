/*
 * Keeps the scene tree consistent while names, tags, activity, parents and components change. Name
 * and tag changes are announced through World::sceneChanged; activity and parent changes go to
 * World::refreshLive, except on templates, which never go live. Ownership travels as a unique_ptr:
 * setParent takes the object out of its old list, relinks it and hands it to the new parent or the
 * world's roots. Tag and component changes only mark the cached trigger bits stale, and
 * refreshInterest rebuilds them at the next read.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), nameHash_(std::hash<std::string_view>{}(name_)), transform_(*this) {}

void SceneObject::setName(std::string n) {
    if (name_ == n) return;
    name_ = std::move(n);
    nameHash_ = std::hash<std::string_view>{}(name_);
    world_->sceneChanged();
}

SceneObject::~SceneObject() {
    endLife();
    // Left to member order, components would be destroyed before the children; these clears make
    // the children go first.
    children_.clear();
    components_.clear();
}

void SceneObject::setTag(std::string t) {
    if (tag_ == t) return;
    tag_ = std::move(t);
    interestStale_ = true;
    world_->sceneChanged();
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (!isTemplate_) world_->refreshLive(*this);
}

// Takes the first child of that name at each level and never backtracks: with two children "a",
// "a/b" looks for "b" in the first one only. An empty path gives the object itself.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

size_t SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // A cycle would make a subtree own itself, cut off from the roots.
    if (newParent && (newParent == this || newParent->isDescendantOf(*this))) {
        logError("setParent: '" + name_ + "' cannot become a child of its own descendant");
        return;
    }
    if (newParent && newParent->isTemplate_ != isTemplate_) {
        logError("setParent: '" + name_ + "' cannot move between a template and the scene");
        return;
    }
    // Read before the move, since linkParent makes the transform drop its world values.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    std::unique_ptr<SceneObject> self = world_->takeFromParent(*this);
    if (!self) return;
    linkParent(newParent);
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_->addRoot(std::move(self));
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        // World scale 6 under a parent scaled 2 becomes local 3. An axis where the parent is 0
        // keeps the world value instead of dividing by zero.
        transform_.setLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                      ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    if (!isTemplate_) world_->refreshLive(*this);
}

Component& SceneObject::addComponent(const TypeInfo& type) { return addComponent(type, type.make()); }

Component& SceneObject::addComponent(const TypeInfo& type, std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Owner and type are set before the world adopts the component. The reference outlives the
    // move below, which moves only the pointer.
    ref.object_ = this;
    ref.type_ = &type;
    components_.push_back(std::move(c));
    interestStale_ = true;
    world_->adoptComponent(*this, ref);
    return ref;
}

size_t SceneObject::indexOfComponent(const Component& c) const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == &c) return i;
    // The count means "not found"; componentAt gives null for it.
    return components_.size();
}

void SceneObject::renewAll() {
    renewLife();
    for (auto& c : components_) c->renewLife();
    for (auto& ch : children_) ch->renewAll();
}

void SceneObject::refreshInterest() const {
    hears_ = 0;
    // A component without a type counts as hearing every tag, so no trigger is filtered out for
    // it.
    for (auto& c : components_) hears_ |= c->type_ ? c->type_->hears : kHearsEveryTag;
    tagBit_ = tagBit(tag_);
    interestStale_ = false;
}

void SceneObject::collectComponents(std::vector<Component*>& out) const {
    for (auto& c : components_) out.push_back(c.get());
}

}  // namespace eng
