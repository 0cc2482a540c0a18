#include "engine/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/scene_object.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape)
        .field("center", &Collider::center)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius)
        .field("eventPriority", &Collider::eventPriority);
}

namespace {

// Everything about a placed collider except where its transform's origin is,
// so a collider that only moved is shifted, not placed again.
struct Shape {
    Vec3 offset{0};  // from the transform's origin to the shape's centre, world axes
    Vec3 ext{0};     // half extents of the world bounds
    float radius = 0;
    bool sphere = false;
    bool aligned = false;  // a box along the world axes: its bounds are exact
    Vec3 axis[3];
    Vec3 half{0};    // box half extents along the axes
};

// A collider placed in the world for one step.
struct Placed {
    Vec3 center{0};
    Vec3 lo{0}, hi{0};  // world bounds
    Shape shape;
};

Shape shapeFrom(const Collider& c, const Vec3 (&col)[3]) {
    Shape s;
    s.sphere = c.shape == Collider::Shape::Sphere;
    Vec3 scale(1);
    for (int i = 0; i < 3; ++i) {
        scale[i] = glm::length(col[i]);
        s.axis[i] = scale[i] > 0 ? col[i] / scale[i] : Vec3(i == 0, i == 1, i == 2);
    }
    s.offset = col[0] * c.center.x + col[1] * c.center.y + col[2] * c.center.z;
    if (s.sphere) {
        s.radius = c.radius * std::max({scale.x, scale.y, scale.z});
        s.ext = Vec3(s.radius);
    } else {
        s.half = glm::abs(c.size) * 0.5f * scale;
        for (int i = 0; i < 3; ++i) s.ext += glm::abs(s.axis[i]) * s.half[i];
        s.aligned = true;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != j && s.axis[i][j] != 0) s.aligned = false;
    }
    return s;
}

// The shape of a collider on an object without a parent, from its local placement.
Shape rootShape(const Collider& c, const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const Vec3 col[3] = {r[0] * t.localScale().x, r[1] * t.localScale().y, r[2] * t.localScale().z};
    return shapeFrom(c, col);
}

void moveTo(Placed& p, const Vec3& origin) {
    p.center = origin + p.shape.offset;
    p.lo = p.center - p.shape.ext;
    p.hi = p.center + p.shape.ext;
}

Placed place(const Collider& c) {
    const SceneObject& o = c.object();
    const Transform& t = o.transform();
    Placed p;
    if (!o.parent()) {
        p.shape = rootShape(c, t);
        moveTo(p, t.localPosition());
        return p;
    }
    // One matrix walk per collider: axes and scale come from its columns.
    const Mat4 m = t.localToWorld();
    const Vec3 col[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
    p.shape = shapeFrom(c, col);
    moveTo(p, Vec3(m[3]));
    return p;
}

Vec3 closestOnBox(const Placed& b, const Vec3& point) {
    const Vec3 d = point - b.center;
    Vec3 out = b.center;
    for (int i = 0; i < 3; ++i)
        out += b.shape.axis[i] * glm::clamp(glm::dot(d, b.shape.axis[i]), -b.shape.half[i], b.shape.half[i]);
    return out;
}

bool boxBox(const Placed& a, const Placed& b) {
    // Separating axis test over the 15 candidate axes.
    const Shape& A = a.shape;
    const Shape& B = b.shape;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, A.axis[0]), glm::dot(d, A.axis[1]), glm::dot(d, A.axis[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = B.half[0] * AbsR[i][0] + B.half[1] * AbsR[i][1] + B.half[2] * AbsR[i][2];
        if (std::abs(t[i]) > A.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = A.half[0] * AbsR[0][j] + A.half[1] * AbsR[1][j] + A.half[2] * AbsR[2][j];
        float tb = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(tb) > ra + B.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = A.half[i1] * AbsR[i2][j] + A.half[i2] * AbsR[i1][j];
            float rb = B.half[j1] * AbsR[i][j2] + B.half[j2] * AbsR[i][j1];
            float tt = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(tt) > ra + rb) return false;
        }
    }
    return true;
}

// Written so that a bound that is not a number overlaps nothing.
// Every comparison is made, so the one branch on the result is the only one to predict.
bool boundsOverlap(const Vec3& alo, const Vec3& ahi, const Vec3& blo, const Vec3& bhi) {
    return (alo.x <= bhi.x) & (blo.x <= ahi.x) & (alo.y <= bhi.y) & (blo.y <= ahi.y) & (alo.z <= bhi.z) &
           (blo.z <= ahi.z);
}

// The exact test, for two colliders whose bounds overlap.
bool shapesOverlap(const Vec3& ca, const Shape& A, const Vec3& cb, const Shape& B) {
    if (A.aligned && B.aligned) return true;
    const Placed a{ca, Vec3(0), Vec3(0), A}, b{cb, Vec3(0), Vec3(0), B};
    if (A.sphere && B.sphere) {
        const float r = A.radius + B.radius;
        const Vec3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    if (A.sphere || B.sphere) {
        const Placed& s = A.sphere ? a : b;
        const Placed& box = A.sphere ? b : a;
        const Vec3 d = closestOnBox(box, s.center) - s.center;
        return glm::dot(d, d) <= s.shape.radius * s.shape.radius;
    }
    return boxBox(a, b);
}

bool shapesOverlap(const Placed& a, const Placed& b) { return shapesOverlap(a.center, a.shape, b.center, b.shape); }

bool overlapPlaced(const Placed& a, const Placed& b) {
    return boundsOverlap(a.lo, a.hi, b.lo, b.hi) && shapesOverlap(a, b);
}

// What a cached shape was made from; when none of it changed, the shape still holds.
struct ShapeKey {
    std::uint32_t turns = 0;  // the transform's count of rotation and scale changes
    Collider::Shape shape = Collider::Shape::Box;
    Vec3 center{0}, size{0};
    float radius = 0;
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey keyOf(const Collider& c, const Transform& t) { return {t.turns(), c.shape, c.center, c.size, c.radius}; }

std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

}  // namespace

// ---------------------------------------------------------------- step state

struct Physics::State {
    // What naming a pair and ordering the events read of a slot: small, so that a pair
    // found anywhere in the sweep finds its two in cache and no collider is touched.
    struct Id {
        Collider* collider = nullptr;  // null while the slot is free
        std::uint64_t serial = 0;
        std::uint64_t epoch = 0;       // the collider's, as of this step
        std::uint32_t stamp = 0;       // the last step it was live in
        int priority = 0;              // the collider's eventPriority, as of this step
    };
    // What placing a collider reads and writes of its slot; the rest of its shape is
    // read only for a candidate pair that is not two upright boxes.
    struct Proxy {
        bool cached = false;           // key and shape are valid
        bool chained = false;          // made for a child: the slot's chain holds what else they came from
        ShapeKey key;
        Vec3 center{0};
        Vec3 offset{0}, ext{0};        // the shape's
    };
    struct Cold {
        Shape shape;
        Ref<Collider> ref;             // names it in events, empty once it is freed
    };
    // What a collider on a child was placed through: the transforms from its parent up to the
    // root, their turn counts then, and the axes (rotation and scale) of each one's world
    // matrix. While they hold, the world origin is the matrix walk's last column, summed in
    // the walk's order from the kept axes and the positions: the same number, fewer steps.
    struct Chain {
        static constexpr int kMax = 4;  // deeper chains are walked every step
        int depth = 0;
        const Transform* up[kMax] = {};
        std::uint32_t turns[kMax] = {};
        Vec3 axes[kMax][3];

        bool holds(const SceneObject& o) const {
            const SceneObject* a = o.parent();
            for (int k = 0; k < depth; ++k, a = a->parent())
                if (!a || &a->transform() != up[k] || up[k]->turns() != turns[k]) return false;
            return depth > 0 && !a;
        }
        // false when the chain is too deep to keep
        bool fill(const SceneObject& o) {
            depth = 0;
            for (const SceneObject* a = o.parent(); a; a = a->parent()) {
                if (depth == kMax) return (depth = 0), false;
                const Transform& t = a->transform();
                const Mat4 m = t.localToWorld();
                up[depth] = &t;
                turns[depth] = t.turns();
                for (int i = 0; i < 3; ++i) axes[depth][i] = Vec3(m[i]);
                ++depth;
            }
            return depth > 0;
        }
        // Of the transform t whose parent is up[0].
        Vec3 origin(const Transform& t) const {
            Vec3 at = up[depth - 1]->localPosition();
            for (int k = depth - 2; k >= -1; --k) {
                const Vec3 p = k >= 0 ? up[k]->localPosition() : t.localPosition();
                const Vec3(&a)[3] = axes[k + 1];
                at = a[0] * p.x + a[1] * p.y + a[2] * p.z + at;
            }
            return at;
        }
    };
    // The sweep order: small, so the sort moves little.
    struct Entry {
        float min;  // low end along the sweep axis
        std::uint32_t slot;
    };
    struct Box {
        Vec3 lo, hi;
        const SceneObject* object;  // here too, so the sweep's same-object test stays in these arrays
        bool aligned;               // the shape's: two upright boxes need no exact test
        std::uint64_t hears, tag;   // the object's tag bits, when unheard pairs are skipped (all bits otherwise)
    };
    struct Contact {
        std::uint64_t sa, sb;          // serials, sa < sb
        std::uint64_t epochA, epochB;
        std::uint32_t slotA, slotB;
        std::uint32_t seen;
        std::uint32_t at;              // where the step that last saw it found it, in `found`
    };
    struct Pending {
        std::uint64_t sa, sb;
        std::uint32_t slotA, slotB;
        bool enter;
    };

    struct Survey {
        Vec3 moved{0}, size{0}, lo{0}, hi{0};  // sums of movement and size; extents
        size_t counted = 0;                   // colliders with bounds
        size_t live = 0;                      // colliders listed
    } survey;
    std::vector<Proxy> proxies;
    std::vector<Id> ids;     // by slot, as proxies
    std::vector<Cold> cold;  // by slot, as proxies
    std::vector<Chain> chains;  // by slot, as proxies; read only for colliders on a child
    std::vector<Box> boxes;  // by slot, kept apart so the sweep's gather stays in cache
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> dead;
    std::vector<Entry> order;
    std::vector<Entry> moved, merged;  // what moved far this step, and the order merged with it
    std::vector<Entry> banded;
    std::vector<std::uint32_t> bandStart;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bandSpan;  // first and last band of each entry
    std::uint32_t stamp = 0;
    std::uint32_t liveProxies = 0;
    int sweepAxis = 2;  // z, the scroll axis, until the spread says otherwise
    bool skipUnheard = false;

    // Contacts live in a dense array, found through an open-addressing index.
    std::vector<Contact> contacts;
    std::vector<std::uint32_t> index;
    std::vector<Pending> pending;
    // The contacts in the order the last step found them, and this step's so far. The sweep
    // meets the pairs that persist in nearly the same order step after step, so the next
    // contact of the last order is tried first, and the index is asked only when that
    // misses; a hit found through the index takes the guess on from its place.
    std::vector<std::uint32_t> lastFound, thisFound;  // the first lastCount / thisCount hold them
    size_t lastCount = 0, thisCount = 0, nextGuess = 0;

    std::uint32_t noteFound(std::uint32_t k) {
        if (thisCount == thisFound.size()) thisFound.resize(std::max<size_t>(64, thisFound.size() * 2));
        thisFound[thisCount] = k;
        return static_cast<std::uint32_t>(thisCount++);
    }

    static constexpr std::uint32_t kEmpty = 0xffffffffu;

    size_t home(std::uint64_t sa, std::uint64_t sb) const { return mix(sa, sb) & (index.size() - 1); }

    size_t findSlot(std::uint64_t sa, std::uint64_t sb) const {
        if (index.empty()) return kEmpty;
        const size_t mask = index.size() - 1;
        for (size_t i = home(sa, sb);; i = (i + 1) & mask) {
            const std::uint32_t k = index[i];
            if (k == kEmpty) return kEmpty;
            if (contacts[k].sa == sa && contacts[k].sb == sb) return i;
        }
    }

    void placeInIndex(std::uint32_t k) {
        const size_t mask = index.size() - 1;
        size_t i = home(contacts[k].sa, contacts[k].sb);
        while (index[i] != kEmpty) i = (i + 1) & mask;
        index[i] = k;
    }

    void addContact(const Contact& c) {
        if ((contacts.size() + 1) * 2 > index.size()) {
            index.assign(std::max<size_t>(64, index.size() * 2), kEmpty);
            for (std::uint32_t k = 0; k < contacts.size(); ++k) placeInIndex(k);
        }
        contacts.push_back(c);
        placeInIndex(static_cast<std::uint32_t>(contacts.size() - 1));
    }

    // Removes the index entry at i, shifting later entries of its run back.
    void unindex(size_t i) {
        const size_t mask = index.size() - 1;
        size_t j = i;
        for (;;) {
            j = (j + 1) & mask;
            if (index[j] == kEmpty) break;
            const size_t h = home(contacts[index[j]].sa, contacts[index[j]].sb);
            const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
            if (stays) continue;
            index[i] = index[j];
            i = j;
        }
        index[i] = kEmpty;
    }

    // After this step's sweep: the last contact moves into k, and this step's order follows it.
    void eraseContact(std::uint32_t k) {
        unindex(findSlot(contacts[k].sa, contacts[k].sb));
        const std::uint32_t last = static_cast<std::uint32_t>(contacts.size() - 1);
        if (k != last) {
            const size_t at = findSlot(contacts[last].sa, contacts[last].sb);
            contacts[k] = contacts[last];
            index[at] = k;
            if (contacts[k].seen == stamp) thisFound[contacts[k].at] = k;
        }
        contacts.pop_back();
    }

    // A pair the sweep met. The usual case, a contact that persists and was met where the
    // last step's order says, is short and made in place; the rest is apart.
    [[gnu::always_inline]] void found(std::uint32_t slotX, std::uint32_t slotY,
                                      std::vector<std::pair<Collider*, Collider*>>& pairs) {
        const Id* x = &ids[slotX];
        const Id* y = &ids[slotY];
        if (x->serial > y->serial) {
            std::swap(x, y);
            std::swap(slotX, slotY);
        }
        pairs.emplace_back(x->collider, y->collider);
        if (nextGuess < lastCount) {
            const std::uint32_t k = lastFound[nextGuess];
            Contact& c = contacts[k];
            if (c.sa == x->serial && c.sb == y->serial && c.seen != stamp && c.epochA == x->epoch &&
                c.epochB == y->epoch && thisCount < thisFound.size()) {
                ++nextGuess;
                c.at = static_cast<std::uint32_t>(thisCount);
                thisFound[thisCount++] = k;
                c.seen = stamp;
                return;
            }
        }
        foundElsewhere(slotX, slotY, *x, *y);
    }

    [[gnu::noinline]] void foundElsewhere(std::uint32_t slotX, std::uint32_t slotY, const Id& x, const Id& y) {
        const std::uint64_t ea = x.epoch, eb = y.epoch;
        const size_t at = findSlot(x.serial, y.serial);
        if (at == kEmpty) {
            addContact({x.serial, y.serial, ea, eb, slotX, slotY, stamp, 0});
            contacts.back().at = noteFound(static_cast<std::uint32_t>(contacts.size() - 1));
            pending.push_back({x.serial, y.serial, slotX, slotY, true});
            return;
        }
        const std::uint32_t k = index[at];
        Contact& c = contacts[k];
        if (c.seen == stamp) return;  // met twice in one step: it stands as it was found
        nextGuess = c.at + 1;
        c.at = noteFound(k);
        c.seen = stamp;
        if (c.epochA == ea && c.epochB == eb) return;
        // One side went off and on since: the old contact ends, a fresh one begins.
        pending.push_back({c.sa, c.sb, c.slotA, c.slotB, false});
        pending.push_back({x.serial, y.serial, slotX, slotY, true});
        c.epochA = ea;
        c.epochB = eb;
    }

    // The sweep reads its entries as columns, four at a time; a column ends in four
    // entries that start at infinity, so a read past the last one finds nothing.
    static constexpr size_t kLanes = 4;
    struct Columns {
        std::vector<float> min, max, lo1, hi1, lo2, hi2;
        std::vector<std::uint32_t> slot;
        std::vector<const SceneObject*> object;
        std::vector<std::uint8_t> aligned;
        std::vector<std::uint64_t> hears, tag;
    } cols;

    // The sweep axis comes first, then the band axis, then the third.
    void loadColumns(const Entry* first, size_t n, int ax, int ax1, int ax2) {
        Columns& c = cols;
        for (auto* v : {&c.min, &c.max, &c.lo1, &c.hi1, &c.lo2, &c.hi2}) v->resize(n + kLanes);
        c.slot.resize(n + kLanes);
        c.object.resize(n + kLanes);
        c.aligned.resize(n + kLanes);
        c.hears.resize(n + kLanes);
        c.tag.resize(n + kLanes);
        for (size_t i = 0; i < n; ++i) {
            const Box& b = boxes[first[i].slot];
            c.min[i] = b.lo[ax], c.max[i] = b.hi[ax], c.lo1[i] = b.lo[ax1], c.hi1[i] = b.hi[ax1];
            c.lo2[i] = b.lo[ax2], c.hi2[i] = b.hi[ax2];
            c.slot[i] = first[i].slot;
            c.object[i] = b.object;
            c.aligned[i] = b.aligned;
            c.hears[i] = b.hears, c.tag[i] = b.tag;
        }
        const float inf = std::numeric_limits<float>::infinity();
        for (size_t i = n; i < n + kLanes; ++i) c.min[i] = inf, c.max[i] = -inf, c.lo1[i] = c.lo2[i] = inf,
                                                 c.hi1[i] = c.hi2[i] = -inf, c.slot[i] = 0, c.object[i] = nullptr, c.aligned[i] = 0,
                                                 c.hears[i] = c.tag[i] = 0;
    }

    // For the four entries from j on: which start before entry i ends along the sweep, and
    // which of those overlap it on the other two axes too, as bit masks.
    void lanes(size_t i, size_t j, unsigned& inRange, unsigned& hit) const {
        const Columns& c = cols;
#if defined(__SSE2__)
        const __m128 r = _mm_cmple_ps(_mm_loadu_ps(&c.min[j]), _mm_set1_ps(c.max[i]));
        __m128 o = _mm_and_ps(r, _mm_cmple_ps(_mm_set1_ps(c.lo1[i]), _mm_loadu_ps(&c.hi1[j])));
        o = _mm_and_ps(o, _mm_cmple_ps(_mm_loadu_ps(&c.lo1[j]), _mm_set1_ps(c.hi1[i])));
        o = _mm_and_ps(o, _mm_cmple_ps(_mm_set1_ps(c.lo2[i]), _mm_loadu_ps(&c.hi2[j])));
        o = _mm_and_ps(o, _mm_cmple_ps(_mm_loadu_ps(&c.lo2[j]), _mm_set1_ps(c.hi2[i])));
        inRange = static_cast<unsigned>(_mm_movemask_ps(r));
        hit = static_cast<unsigned>(_mm_movemask_ps(o));
#else
        inRange = hit = 0;
        for (size_t k = 0; k < kLanes; ++k) {
            const bool in = c.min[j + k] <= c.max[i];
            const bool over = in & (c.lo1[i] <= c.hi1[j + k]) & (c.lo1[j + k] <= c.hi1[i]) &
                              (c.lo2[i] <= c.hi2[j + k]) & (c.lo2[j + k] <= c.hi2[i]);
            inRange |= unsigned(in) << k;
            hit |= unsigned(over) << k;
        }
#endif
    }

    // Every pair of the n entries from first on whose bounds and shapes overlap. In bands,
    // a pair that shares several is taken only in the band of its larger low end.
    template <bool Banded>
    void sweep(const Entry* first, size_t n, const int (&axes)[3], float bandOrigin, float bandScale,
               std::uint32_t band, int bandCount, std::vector<std::pair<Collider*, Collider*>>& pairs) {
        loadColumns(first, n, axes[0], axes[1], axes[2]);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1;; j += kLanes) {
                unsigned inRange, hit;
                lanes(i, j, inRange, hit);
                for (; hit; hit &= hit - 1) {
                    const size_t k = j + static_cast<size_t>(std::countr_zero(hit));
                    if constexpr (Banded) {
                        const float lo = std::max(cols.lo1[i], cols.lo1[k]);
                        if (bandOf(lo, bandOrigin, bandScale, bandCount) != band) continue;
                    }
                    if (cols.object[i] == cols.object[k]) continue;  // an object never triggers itself
                    if (!((cols.hears[i] & cols.tag[k]) | (cols.hears[k] & cols.tag[i]))) continue;  // nobody hears it
                    const std::uint32_t sa = cols.slot[i], sb = cols.slot[k];
                    if ((cols.aligned[i] & cols.aligned[k]) ||
                        shapesOverlap(proxies[sa].center, cold[sa].shape, proxies[sb].center, cold[sb].shape))
                        found(sa, sb, pairs);
                }
                if (inRange != (1u << kLanes) - 1) break;  // sorted: the rest start later still
            }
        }
    }

    static std::uint32_t bandOf(float v, float origin, float scale, int count) {
        const float f = (v - origin) * scale;
        if (!(f > 0)) return 0;  // NaN too
        return f >= static_cast<float>(count - 1) ? static_cast<std::uint32_t>(count - 1) : static_cast<std::uint32_t>(f);
    }
};

Physics::Physics() : s_(std::make_unique<State>()) {}
Physics::~Physics() = default;

size_t Physics::contactCount() const { return s_->contacts.size(); }

void Physics::setSkipUnheard(bool on) { s_->skipUnheard = on; }

void Physics::reserve(size_t colliders) {
    State& s = *s_;
    s.proxies.reserve(colliders);
    s.ids.reserve(colliders);
    s.cold.reserve(colliders);
    s.chains.reserve(colliders);
    s.boxes.reserve(colliders);
    s.freeSlots.reserve(colliders);
    s.dead.reserve(colliders);
    s.order.reserve(colliders);
    s.moved.reserve(colliders);
    s.merged.reserve(colliders);
    s.banded.reserve(colliders * 2);
    s.bandSpan.reserve(colliders);
    // Contacts, as many as two for each collider (a crowd of shots overlapping one another).
    const size_t contacts = colliders * 2;
    for (auto* v : {&s.cols.min, &s.cols.max, &s.cols.lo1, &s.cols.hi1, &s.cols.lo2, &s.cols.hi2})
        v->reserve(colliders + State::kLanes);
    s.cols.slot.reserve(colliders + State::kLanes);
    s.cols.object.reserve(colliders + State::kLanes);
    s.cols.aligned.reserve(colliders + State::kLanes);
    s.cols.hears.reserve(colliders + State::kLanes);
    s.cols.tag.reserve(colliders + State::kLanes);
    s.contacts.reserve(contacts);
    if (s.lastFound.size() < contacts) s.lastFound.resize(contacts);
    if (s.thisFound.size() < contacts) s.thisFound.resize(contacts);
    s.pending.reserve(contacts);
    if (s.index.size() < contacts * 2) {
        size_t size = std::max<size_t>(64, s.index.size());
        while (size < contacts * 2) size *= 2;
        s.index.assign(size, State::kEmpty);
        for (std::uint32_t k = 0; k < s.contacts.size(); ++k) s.placeInIndex(k);
    }
    pairs_.reserve(contacts);
}

void Physics::clear() {
    s_ = std::make_unique<State>();
    pairs_.clear();
}

bool Physics::overlap(const Collider& a, const Collider& b) { return overlapPlaced(place(a), place(b)); }

std::vector<std::pair<Collider*, Collider*>> Physics::overlapsAllPairs(std::span<Collider* const> live) {
    std::vector<Placed> placed;
    placed.reserve(live.size());
    for (Collider* c : live) placed.push_back(place(*c));
    std::vector<std::pair<Collider*, Collider*>> out;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (&live[i]->object() != &live[j]->object() && overlapPlaced(placed[i], placed[j]))
                out.emplace_back(live[i], live[j]);
    return out;
}

std::span<const TriggerEvent> Physics::step(std::span<Collider* const> live, std::vector<TriggerEvent>& out) {
    State& s = *s_;
    out.clear();
    pairs_.clear();
    s.pending.clear();
    s.dead.clear();
    const std::uint32_t stamp = ++s.stamp;

    // Match the live colliders with their slots (a collider seen for the first time, or
    // back after a step away, gets a fresh one) and bring their bounds up to date in the
    // caller's order, which follows memory better than the sweep's. A shape is made again
    // only when it or its placement changed; a collider that only moved is shifted.
    // The sizes, movements and extents that choose the sweep change slowly: they are
    // surveyed every fourth step, or when the number of colliders changed by an eighth.
    State::Survey& sv = s.survey;
    const bool surveying = (stamp & 3) == 1 || live.size() * 8 < sv.live * 7 || live.size() * 7 > sv.live * 8;
    std::uint32_t kept = 0;
    size_t added = 0, counted = 0;
    Vec3 sumMoved(0), sumSize(0), minLo(std::numeric_limits<float>::max()), maxHi(-minLo);
    for (size_t i = 0; i < live.size(); ++i) {
        // The colliders and their objects lie apart in memory: ask for the next ones early.
        // Of a collider the step reads its own fields, not its object pointer: a slot
        // keeps that, and the object's parent and transform are read through it.
        if (i + 16 < live.size()) {
            __builtin_prefetch(&live[i + 16]->shape);
            __builtin_prefetch(&live[i + 16]->proxy_);
        }
        if (i + 8 < live.size()) {
            const Collider* ahead = live[i + 8];
            const std::uint32_t at = ahead->proxy_;
            if (at < s.ids.size() && s.ids[at].collider == ahead) {
                // The parent just before the transform, then its owner, position and turn
                // count: both ends of those 32 bytes, which may straddle two lines.
                const char* t = reinterpret_cast<const char*>(&s.boxes[at].object->transform());
                __builtin_prefetch(t - sizeof(void*));
                __builtin_prefetch(t + 23);
            }
        }
        Collider* c = live[i];
        std::uint32_t slot = c->proxy_;
        const SceneObject* object = nullptr;
        if (slot < s.ids.size() && s.ids[slot].collider == c && s.ids[slot].serial == c->serial_) {
            if (s.ids[slot].stamp == stamp) continue;  // listed twice
            object = s.boxes[slot].object;  // a component never changes objects
            ++kept;
        } else {
            if (!s.freeSlots.empty()) {
                slot = s.freeSlots.back();
                s.freeSlots.pop_back();
            } else {
                slot = static_cast<std::uint32_t>(s.proxies.size());
                s.proxies.emplace_back();
                s.ids.emplace_back();
                s.cold.emplace_back();
                s.chains.emplace_back();
                s.boxes.emplace_back();
            }
            s.ids[slot].collider = c;
            s.ids[slot].serial = c->serial_;
            s.cold[slot].ref.reset(c);
            s.proxies[slot].cached = false;
            c->proxy_ = slot;
            s.order.push_back({0, slot});
            object = &c->object();
            ++added;
        }
        State::Proxy& p = s.proxies[slot];
        State::Id& id = s.ids[slot];
        id.stamp = stamp;
        id.epoch = c->epoch_;
        id.priority = c->eventPriority;
        const Vec3 before = p.center;
        const bool fresh = !p.cached || p.chained;  // the survey counts the movement of root colliders
        const SceneObject& o = *object;
        bool& aligned = s.boxes[slot].aligned;
        const auto setShape = [&](const Shape& shape) {
            s.cold[slot].shape = shape;
            p.offset = shape.offset;
            p.ext = shape.ext;
            aligned = shape.aligned;
        };
        State::Box& box = s.boxes[slot];
        box.hears = s.skipUnheard ? o.hearsTags() : kHearsEveryTag;
        box.tag = s.skipUnheard ? o.tagBits() : kHearsEveryTag;
        const Transform& t = o.transform();
        const ShapeKey key = keyOf(*c, t);
        if (!o.parent()) {
            if (!p.cached || p.chained || !(key == p.key)) {
                setShape(rootShape(*c, t));
                p.key = key;
                p.cached = true;
                p.chained = false;
            }
            p.center = t.localPosition() + p.offset;
        } else {
            // On a child: the shape holds while nothing up the chain turned or changed parents,
            // and the origin follows the chain's positions through the axes kept for each level.
            State::Chain& chain = s.chains[slot];
            if (p.cached && p.chained && key == p.key && chain.holds(o)) {
                p.center = chain.origin(t) + p.offset;
            } else {
                const Placed placed = place(*c);
                setShape(placed.shape);
                p.center = placed.center;
                p.key = key;
                p.cached = p.chained = chain.fill(o);
            }
        }
        const Vec3 center = p.center;
        const Vec3 blo = center - p.ext, bhi = center + p.ext;
        if (!(blo.x <= bhi.x && blo.y <= bhi.y && blo.z <= bhi.z)) {
            // Not a number somewhere: empty bounds at the far end of every order, touching nothing.
            box.lo = Vec3(std::numeric_limits<float>::infinity());
            box.object = &o;
            box.hi = -box.lo;
            continue;
        }
        box.lo = blo, box.hi = bhi, box.object = &o;
        if (!surveying) continue;
        ++counted;
        if (!fresh) sumMoved += glm::abs(center - before);
        sumSize += bhi - blo;
        minLo = glm::min(minLo, blo);
        maxHi = glm::max(maxHi, bhi);
    }
    if (kept < s.liveProxies) {
        std::erase_if(s.order, [&](const State::Entry& e) {
            if (s.ids[e.slot].stamp == stamp) return false;
            s.dead.push_back(e.slot);
            return true;
        });
    }
    s.liveProxies = static_cast<std::uint32_t>(s.order.size());
    if (surveying) sv = {sumMoved, sumSize, minLo, maxHi, counted, live.size()};
    const size_t n = s.order.size();
    if (n > 1) {
        // Along an axis, the sweep meets each collider's neighbours in its length and the
        // sort moves it past those it overtook: both grow with the sizes and movements there,
        // per unit of extent. Sweep along the cheapest axis (a row at one depth sweeps across
        // it), in bands across the next cheapest.
        const float k = static_cast<float>(std::max<size_t>(sv.counted, 1));
        const Vec3 size = sv.size, lo = sv.lo, hi = sv.hi;
        Vec3 cost;
        for (int i = 0; i < 3; ++i) {
            const float extent = hi[i] - lo[i];
            cost[i] = extent > 0 ? (size[i] + sv.moved[i]) / extent : std::numeric_limits<float>::infinity();
            if (!(cost[i] == cost[i])) cost[i] = std::numeric_limits<float>::infinity();
        }
        int ax = s.sweepAxis;
        for (int i = 0; i < 3; ++i)
            if (cost[i] * 1.5f < cost[ax]) ax = i;
        int ax1 = ax == 0 ? 2 : 0;
        for (int i = 0; i < 3; ++i)
            if (i != ax && cost[i] < cost[ax1]) ax1 = i;
        const int ax2 = 3 - ax - ax1;
        const int axes[3] = {ax, ax1, ax2};
        const auto byLow = [](const State::Entry& a, const State::Entry& b) { return a.min < b.min; };
        if (ax != s.sweepAxis || added * 8 > n) {
            for (State::Entry& e : s.order) e.min = s.boxes[e.slot].lo[ax];
            s.sweepAxis = ax;
            std::sort(s.order.begin(), s.order.end(), byLow);
        } else {
            // The order of the last step is nearly right for what moved a little. What moved
            // far (a new collider, one that wrapped round or jumped: a spawn, a pool's reuse)
            // is taken out, sorted apart and merged back in one pass, so a step of many jumps
            // costs a sort of the jumpers rather than a shift of the whole order per jumper.
            const float far = 16 * (hi[ax] - lo[ax]) / static_cast<float>(n);
            s.moved.clear();
            size_t stay = 0;
            const size_t firstNew = n - added;  // new colliders were listed last
            for (size_t i = 0; i < n; ++i) {
                State::Entry e = s.order[i];
                const float now = s.boxes[e.slot].lo[ax];
                const bool jumped = i >= firstNew || !(std::abs(now - e.min) <= far);
                e.min = now;
                if (jumped)
                    s.moved.push_back(e);
                else
                    s.order[stay++] = e;
            }
            // An insertion sort fixes the rest in one pass. Most entries move a place or two;
            // one that passed many still finds its place by bisection and the rest shift in one block.
            State::Entry* order = s.order.data();
            for (size_t i = 1; i < stay; ++i) {
                if (!byLow(order[i], order[i - 1])) continue;
                const State::Entry e = order[i];
                size_t j = i;
                for (size_t near = 0; j > 0 && near < 8 && byLow(e, order[j - 1]); ++near, --j) order[j] = order[j - 1];
                if (j > 0 && byLow(e, order[j - 1])) {
                    const size_t to = static_cast<size_t>(std::upper_bound(order, order + j, e, byLow) - order);
                    std::move_backward(order + to, order + j, order + j + 1);
                    j = to;
                }
                order[j] = e;
            }
            if (!s.moved.empty()) {
                std::sort(s.moved.begin(), s.moved.end(), byLow);
                s.merged.resize(n);
                std::merge(order, order + stay, s.moved.begin(), s.moved.end(), s.merged.begin(), byLow);
                s.order.swap(s.merged);
            }
        }

        // Bands about two colliders wide keep a crowded square from testing everything at one
        // depth against everything else there; they pay only when a collider would otherwise
        // meet many others along the sweep.
        const float width = 2 * size[ax1] / k;
        const float extent = hi[ax1] - lo[ax1];
        const float alongSweep = size[ax] / std::max(hi[ax] - lo[ax], 1e-30f);
        int bands = 1;
        if (alongSweep > 8 && width > 0 && extent > width)
            bands = static_cast<int>(std::min<float>(extent / width, static_cast<float>(std::min<size_t>(n / 4, 4096))));
        if (bands <= 1) {
            s.sweep<false>(s.order.data(), n, axes, 0, 0, 0, 1, pairs_);
        } else {
            const float origin = lo[ax1];
            const float scale = static_cast<float>(bands) / extent;
            s.bandStart.assign(static_cast<size_t>(bands) + 1, 0);
            s.bandSpan.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const State::Box& box = s.boxes[s.order[i].slot];
                const std::uint32_t b0 = State::bandOf(box.lo[ax1], origin, scale, bands);
                const std::uint32_t b1 = State::bandOf(box.hi[ax1], origin, scale, bands);
                s.bandSpan[i] = {b0, b1};
                for (std::uint32_t b = b0; b <= b1; ++b) ++s.bandStart[b + 1];
            }
            for (int b = 0; b < bands; ++b) s.bandStart[b + 1] += s.bandStart[b];
            s.banded.resize(s.bandStart[bands]);
            // Filled in sweep order, so each band comes out sorted.
            for (size_t i = 0; i < n; ++i)
                for (std::uint32_t b = s.bandSpan[i].first; b <= s.bandSpan[i].second; ++b)
                    s.banded[s.bandStart[b]++] = s.order[i];
            std::uint32_t begin = 0;
            for (int b = 0; b < bands; ++b) {
                const std::uint32_t end = s.bandStart[b];
                s.sweep<true>(s.banded.data() + begin, end - begin, axes, origin, scale,
                              static_cast<std::uint32_t>(b), bands, pairs_);
                begin = end;
            }
        }
    }

    // Contacts not found again end now (when every one was found, there is none to look for).
    for (std::uint32_t k = 0; s.thisCount < s.contacts.size() && k < s.contacts.size();) {
        const State::Contact& c = s.contacts[k];
        if (c.seen == stamp) {
            ++k;
            continue;
        }
        s.pending.push_back({c.sa, c.sb, c.slotA, c.slotB, false});
        s.eraseContact(k);
    }
    s.lastFound.swap(s.thisFound);
    s.lastCount = s.thisCount;
    s.thisCount = 0;
    s.nextGuess = 0;

    std::sort(s.pending.begin(), s.pending.end(), [](const State::Pending& p, const State::Pending& q) {
        if (p.enter != q.enter) return !p.enter;  // exits first
        if (p.sa != q.sa) return p.sa < q.sa;
        return p.sb < q.sb;
    });
    // A side listed this step is alive; one that was not may have been freed, and a freed
    // side leaves nothing to name. Only those are checked through their references, whose
    // life tokens lie all over memory.
    const auto alive = [&](std::uint32_t slot) -> Collider* {
        if (s.ids[slot].stamp == stamp) return s.ids[slot].collider;
        return s.cold[slot].ref.get();
    };
    const auto priority = [&](std::uint32_t slot, const Collider* c) {
        return s.ids[slot].stamp == stamp ? s.ids[slot].priority : c->eventPriority;
    };
    for (const State::Pending& p : s.pending) {
        Collider* a = alive(p.slotA);
        Collider* b = alive(p.slotB);
        if (!a || !b) continue;
        const bool swap = priority(p.slotB, b) > priority(p.slotA, a);
        out.push_back({p.enter, swap ? b : a, swap ? a : b});
    }

    for (std::uint32_t slot : s.dead) {
        s.ids[slot].collider = nullptr;
        s.cold[slot].ref.reset();
        s.freeSlots.push_back(slot);
    }
    return out;
}

std::optional<RayHit> Physics::raycast(std::span<Collider* const> live, const Ray& ray, float maxDistance,
                                       std::uint32_t layerMask) {
    std::optional<RayHit> best;
    const Vec3 dir = glm::normalize(ray.direction);
    for (Collider* c : live) {
        const int layer = c->object().layer();
        if (layer >= 0 && layer < 32 && !(layerMask & (1u << layer))) continue;
        const Placed p = place(*c);
        const Shape& sh = p.shape;
        float tHit = -1;
        if (sh.sphere) {
            const Vec3 oc = ray.origin - p.center;
            const float b = glm::dot(oc, dir);
            const float cc = glm::dot(oc, oc) - sh.radius * sh.radius;
            const float disc = b * b - cc;
            if (disc < 0) continue;
            const float s = std::sqrt(disc);
            tHit = -b - s;
            if (tHit < 0) tHit = -b + s;
            if (tHit < 0) continue;
            if (cc <= 0) tHit = 0;  // starts inside
        } else {
            float tMin = 0, tMax = maxDistance;
            const Vec3 d = p.center - ray.origin;
            bool miss = false;
            for (int i = 0; i < 3 && !miss; ++i) {
                const float e = glm::dot(sh.axis[i], d);
                const float f = glm::dot(sh.axis[i], dir);
                if (std::abs(f) > 1e-9f) {
                    float t1 = (e + sh.half[i]) / f, t2 = (e - sh.half[i]) / f;
                    if (t1 > t2) std::swap(t1, t2);
                    tMin = std::max(tMin, t1);
                    tMax = std::min(tMax, t2);
                    if (tMin > tMax) miss = true;
                } else if (-e - sh.half[i] > 0 || -e + sh.half[i] < 0) {
                    miss = true;
                }
            }
            if (miss) continue;
            tHit = tMin;
        }
        if (tHit > maxDistance) continue;
        if (!best || tHit < best->distance) best = RayHit{&c->object(), c, ray.origin + dir * tHit, tHit};
    }
    return best;
}

}  // namespace eng
