#pragma once
// Trigger colliders and ray casts. There is no collision response: colliders
// only report when they begin and stop overlapping.
//
// Each physics step the world finds every overlapping pair of colliders that
// are enabled on active objects (sort-and-sweep along z, the scroll axis,
// then an exact box/sphere test) and compares it with the previous step:
// exits are delivered first, then entries, each in order of the pair's
// creation serials; within a pair, the collider with the higher eventPriority
// is told first, and on a tie the older collider. See docs/engine.md.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace eng {

class Collider : public Component {
public:
    enum class Shape { Box, Sphere };

    Shape shape = Shape::Box;
    Vec3 center{0, 0, 0};   // local space
    Vec3 size{1, 1, 1};     // box edge lengths, local space
    float radius = 0.5f;    // sphere, scaled by the largest axis of the object's scale
    int eventPriority = 0;  // higher hears about a shared contact first

    static void describe(TypeBuilder<Collider>& t);

    std::uint64_t serial() const { return serial_; }

    void onActivate() override { ++epoch_; }

private:
    friend class Physics;
    std::uint64_t serial_ = 0;
    std::uint64_t epoch_ = 0;  // bumped each time it goes live, so a re-used object never keeps an old contact
};

struct RayHit {
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
};

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
};

struct TriggerEvent {
    bool enter = true;
    Ref<Collider> first;   // told first
    Ref<Collider> second;
};

class Physics {
public:
    // Called by the world when a collider is made or copied.
    void adopt(Collider& c) { c.serial_ = ++nextSerial_; }

    // Finds this step's contacts and returns the events, in delivery order.
    // The caller passes every collider that is live right now.
    std::vector<TriggerEvent> step(const std::vector<Collider*>& live);

    // All-pairs reference used by tests and benchmarks.
    static std::vector<std::pair<Collider*, Collider*>> overlapsAllPairs(const std::vector<Collider*>& live);
    static std::vector<std::pair<Collider*, Collider*>> overlapsSweep(const std::vector<Collider*>& live);

    static bool overlap(const Collider& a, const Collider& b);
    static std::optional<RayHit> raycast(const std::vector<Collider*>& live, const Ray& ray, float maxDistance,
                                         std::uint32_t layerMask = 0xffffffffu);

    size_t contactCount() const { return contacts_.size(); }
    void clear() { contacts_.clear(); }

private:
    struct Contact {
        Ref<Collider> a, b;  // a has the lower serial
        std::uint64_t epochA = 0, epochB = 0;
        bool seen = false;
    };
    static std::uint64_t key(std::uint64_t sa, std::uint64_t sb) { return (sa << 32) | (sb & 0xffffffffu); }
    std::unordered_map<std::uint64_t, Contact> contacts_;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace eng
