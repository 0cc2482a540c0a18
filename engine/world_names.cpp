// The name index: active objects by the hash of their name, each hash's objects
// linked in scene order, so World::find costs a probe and a short walk however
// large the scene grows. Kept up to date with the other indexes (world.cpp).
#include "engine/world.h"

namespace eng {

World::NameSlot* World::nameSlot(size_t hash) const {
    if (nameSlots_.empty()) return nullptr;
    const size_t mask = nameSlots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        NameSlot& s = nameSlots_[i];
        if (!s.used) return nullptr;
        if (s.hash == hash) return &s;
    }
}

void World::reserveNames(size_t names) const {
    size_t size = std::max<size_t>(64, nameSlots_.size());
    while (size < names * 2) size *= 2;
    if (size == nameSlots_.size()) return;
    std::vector<NameSlot> old = std::move(nameSlots_);
    nameSlots_.assign(size, NameSlot{});
    nameSlotsUsed_ = 0;
    for (const NameSlot& s : old)
        if (s.used) addNameSlot(s.hash) = s;
}

World::NameSlot& World::addNameSlot(size_t hash) const {
    if (NameSlot* s = nameSlot(hash)) return *s;
    if ((nameSlotsUsed_ + 1) * 2 > nameSlots_.size()) reserveNames(nameSlots_.size());  // twice as many
    const size_t mask = nameSlots_.size() - 1;
    size_t i = hash & mask;
    while (nameSlots_[i].used) i = (i + 1) & mask;
    ++nameSlotsUsed_;
    nameSlots_[i] = {hash, nullptr, nullptr, true};
    return nameSlots_[i];
}

void World::linkName(SceneObject& o, SceneObject* before) const {
    NameSlot& s = addNameSlot(o.nameHash_);
    o.nextNamed_ = before;
    o.prevNamed_ = before ? before->prevNamed_ : s.last;
    (o.prevNamed_ ? o.prevNamed_->nextNamed_ : s.first) = &o;
    (before ? before->prevNamed_ : s.last) = &o;
}

void World::unlinkName(SceneObject& o) const {
    if (NameSlot* s = nameSlot(o.nameHash_)) {
        (o.prevNamed_ ? o.prevNamed_->nextNamed_ : s->first) = o.nextNamed_;
        (o.nextNamed_ ? o.nextNamed_->prevNamed_ : s->last) = o.prevNamed_;
    }
    o.prevNamed_ = o.nextNamed_ = nullptr;
}

}  // namespace eng
