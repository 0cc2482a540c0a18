#pragma once
// Trigger colliders and ray casts. There is no collision response: colliders
// only report when they begin and stop overlapping.
//
// Each physics step the world finds every overlapping pair of colliders that
// are enabled on active objects (cached world bounds, kept sorted along the
// cheapest axis and swept in bands of the next one when crowded, then an
// exact box/sphere test) and compares it with the previous step:
// exits are delivered first, then entries, each in order of the pair's
// creation serials; within a pair, the collider with the higher eventPriority
// is told first, and on a tie the older collider. See docs/engine.md.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace eng {

class Collider : public Component {
public:
    enum class Shape { Box, Sphere };
    friend constexpr int enumCount(Shape) { return int(Shape::Sphere) + 1; }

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
    friend class World;
    // How many contacts the world lists with this collider, so freeing one that has none
    // looks at no list. A copy starts with none.
    struct ContactCount {
        std::uint32_t n = 0;
        ContactCount() = default;
        ContactCount(const ContactCount&) {}
        ContactCount& operator=(const ContactCount&) { return *this; }
    };
    ContactCount worldContacts_;
    std::uint64_t serial_ = 0;
    std::uint64_t epoch_ = 0;  // bumped each time it goes live, so a re-used object never keeps an old contact
    std::uint32_t proxy_ = 0xffffffffu;  // its slot in the physics step, checked before use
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

// Both sides are alive while the step's events are delivered: nothing is freed
// before the frame ends.
struct TriggerEvent {
    bool enter = true;
    Collider* first = nullptr;   // told first
    Collider* second = nullptr;
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Called by the world when a collider is made or copied.
    void adopt(Collider& c) {
        c.serial_ = ++nextSerial_;
        c.proxy_ = kNoProxy;
    }

    // Finds this step's contacts and writes the events to out (cleared first),
    // in delivery order, returning them. The caller passes every collider that
    // is live right now. Allocates nothing once its buffers and out have grown
    // to the scene's size.
    std::span<const TriggerEvent> step(std::span<Collider* const> live, std::vector<TriggerEvent>& out);

    // The overlapping pairs the last step found, each once, in no set order.
    std::span<const std::pair<Collider*, Collider*>> pairs() const { return pairs_; }

    // All-pairs reference used by tests and benchmarks.
    static std::vector<std::pair<Collider*, Collider*>> overlapsAllPairs(std::span<Collider* const> live);

    static bool overlap(const Collider& a, const Collider& b);
    static std::optional<RayHit> raycast(std::span<Collider* const> live, const Ray& ray, float maxDistance,
                                         std::uint32_t layerMask = 0xffffffffu);

    size_t contactCount() const;
    // Skip pairs that no component of either object hears (SceneObject::hearsTags): the world's
    // step does; a bare physics step (tests, benchmarks) reports every overlapping pair.
    void setSkipUnheard(bool on);
    // Grows the step's buffers for this many colliders (and as many contacts) at once,
    // so a scene that fills up later in play allocates nothing then.
    void reserve(size_t colliders);
    void clear();

private:
    static constexpr std::uint32_t kNoProxy = 0xffffffffu;
    struct State;
    std::unique_ptr<State> s_;  // proxies, sweep order and contact table, reused from step to step
    std::vector<std::pair<Collider*, Collider*>> pairs_;
    std::uint64_t nextSerial_ = 0;
};

}  // namespace eng
