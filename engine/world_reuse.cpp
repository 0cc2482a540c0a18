// Spawned copies kept after their destruction and made fresh again by the next
// spawn of the same source, so a launcher firing all stage long allocates nothing.
// A kept copy is dead to the game: its references read as empty from the moment
// it is freed, and a reused one is rebuilt through the copy constructors, so it
// gets every hook a new copy gets.
#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {

namespace {
constexpr size_t kMaxSparePerSource = 256;
constexpr std::string_view kCloneSuffix = "(Clone)";


// The copy still has a part for every part of the source (components by type, in order,
// and children), which is what rebuilding it in place needs.
bool sameShape(const SceneObject& copy, const SceneObject& src) {
    size_t k = 0;
    for (size_t i = 0; i < src.componentCount(); ++i) {
        const Component* c = src.componentAt(i);
        if (c->destroyed()) continue;
        if (k >= copy.componentCount() || &copy.componentAt(k)->type() != &c->type()) return false;
        ++k;
    }
    if (k != copy.componentCount()) return false;
    k = 0;
    for (const auto& ch : src.children()) {
        if (ch->destroyed()) continue;
        if (k >= copy.childCount() || !sameShape(*copy.child(k), *ch)) return false;
        ++k;
    }
    return k == copy.childCount();
}
}  // namespace

World::SpawnPool& World::poolOf(const SceneObject& source) {
    for (SpawnPool& p : spawnPools_)
        if (p.source.get() == &source) return p;
    dropStalePools();
    SpawnPool& pool = spawnPools_.emplace_back();
    pool.source.reset(const_cast<SceneObject*>(&source));
    return pool;
}

std::unique_ptr<SceneObject> World::copyForSpawn(const SceneObject& source) {
    SpawnPool& pool = poolOf(source);
    std::unique_ptr<SceneObject> copy = reuseCopy(pool, source);
    if (!copy) {
        copy = copyDetached(source);
        // A source fired again and again ran out of kept copies: keep as many again in
        // reserve (as a list grows), so a longer burst later allocates nothing.
        if (pool.made >= 4) {
            const size_t more = std::min(pool.made, kMaxSparePerSource / 4);
            pool.spare.reserve(pool.made + more + 1);  // room for every copy to come back
            for (size_t i = 0; i < more; ++i) pool.spare.push_back(copyAhead(source));
            pool.made += more;
        }
        ++pool.made;
    }
    copy->name_.append(kCloneSuffix);
    copy->nameHash_ = std::hash<std::string_view>{}(copy->name_);
    copy->spawnedFrom_.reset(const_cast<SceneObject*>(&source));
    return copy;
}

// A copy kept for a later spawn has room for the suffix that spawn gives its name, so
// naming it then allocates nothing.
std::unique_ptr<SceneObject> World::copyAhead(const SceneObject& source) {
    std::unique_ptr<SceneObject> copy = copyDetached(source);
    copy->name_.reserve(copy->name_.size() + kCloneSuffix.size());
    return copy;
}

std::unique_ptr<SceneObject> World::reuseCopy(SpawnPool& pool, const SceneObject& source) {
    while (!pool.spare.empty()) {
        std::unique_ptr<SceneObject> copy = std::move(pool.spare.back());
        pool.spare.pop_back();
        if (!sameShape(*copy, source)) continue;  // the source changed since: freed, a new copy is made
        remapScratch_.clear();
        try {
            recopyHierarchy(*copy, source);
        } catch (const std::exception& e) {
            logError("spawn: reusing a copy of '" + source.name() + "' failed: " + e.what());
            continue;
        }
        remapScratch_.seal();
        remapAndAdopt(*copy);
        return copy;
    }
    return nullptr;
}

// As copyHierarchy, into the kept objects and components.
void World::recopyHierarchy(SceneObject& copy, const SceneObject& src) {
    countLoadedObject(src);
    copy.name_.assign(src.name_);
    copy.nameHash_ = src.nameHash_;
    copy.tag_.assign(src.tag_);
    copy.interestStale_ = true;
    copy.layer_ = src.layer_;
    copy.activeSelf_ = src.activeSelf_;
    copy.activeInHierarchy_ = false;
    copy.keep_ = false;
    copy.destroyQueued_ = false;
    copy.spawnedFrom_.reset();
    copy.transform_.setLocalPosition(src.transform_.localPosition());
    copy.transform_.setLocalRotation(src.transform_.localRotation());
    copy.transform_.setLocalScale(src.transform_.localScale());
    remapScratch_.objects.emplace_back(&src, &copy);
    size_t k = 0;
    for (auto& c : src.components_) {
        if (c->destroyQueued_) continue;
        Component& mine = *copy.components_[k++];
        c->type_->recopy(mine, *c);
        mine.object_ = &copy;
        mine.type_ = c->type_;
        remapScratch_.components.emplace_back(c.get(), &mine);
    }
    k = 0;
    for (auto& ch : src.children_) {
        if (ch->destroyQueued_) continue;
        SceneObject& kid = *copy.children_[k++];
        recopyHierarchy(kid, *ch);
        kid.linkParent(&copy);
    }
}

bool World::keepForReuse(std::unique_ptr<SceneObject>& copy) {
    const SceneObject* source = copy->spawnedFrom_.get();
    if (!source) return false;
    SpawnPool& pool = poolOf(*source);
    if (pool.spare.size() >= kMaxSparePerSource) return false;
    copy->renewAll();
    pool.spare.push_back(std::move(copy));
    return true;
}

// At a scene load, for the templates the scene names: each of its launchers may have a copy
// in flight, so they are made now rather than in the frame that first needs them.
size_t World::copiesToMake(const SceneObject& source, size_t count) const {
    count = std::min(count, kMaxSparePerSource);
    for (const SpawnPool& p : spawnPools_)
        if (p.source.get() == &source) return count > p.made ? count - p.made : 0;
    return count;
}

void World::reserveCopies(const SceneObject& source, size_t count) {
    SpawnPool& pool = poolOf(source);
    count = std::min(count, kMaxSparePerSource);
    pool.spare.reserve(std::max(count, pool.made));
    try {
        for (; pool.made < count; ++pool.made) pool.spare.push_back(copyAhead(source));
    } catch (const std::exception& e) {  // the spawns that need it will make it, or say why
        logError("scene load: a copy ahead of '" + source.name() + "' failed: " + e.what());
    }
}

size_t World::keptCopies(const SceneObject& source) const {
    for (const SpawnPool& p : spawnPools_)
        if (p.source.get() == &source) return p.spare.size();
    return 0;
}

void World::dropStalePools() {
    std::erase_if(spawnPools_, [](const SpawnPool& p) { return !p.source; });
}

}  // namespace eng
