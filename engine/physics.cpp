#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace eng {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape)
        .field("center", &Collider::center)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius)
        .field("eventPriority", &Collider::eventPriority);
}

namespace {

// A collider placed in the world for one step.
struct Placed {
    Collider* c;
    bool sphere;
    Vec3 center;
    Vec3 axis[3];
    Vec3 half;  // box half extents along the axes
    float radius;
    Vec3 lo, hi;  // world bounds
};

Placed place(Collider* c) {
    // One matrix walk per collider: axes and scale come from its columns.
    const Mat4 m = c->transform().localToWorld();
    Placed p{};
    p.c = c;
    p.sphere = c->shape == Collider::Shape::Sphere;
    p.center = Vec3(m * Vec4(c->center, 1));
    Vec3 scale(1);
    for (int i = 0; i < 3; ++i) {
        const Vec3 col(m[i]);
        scale[i] = glm::length(col);
        p.axis[i] = scale[i] > 0 ? col / scale[i] : Vec3(i == 0, i == 1, i == 2);
    }
    if (p.sphere) {
        p.radius = c->radius * std::max({scale.x, scale.y, scale.z});
        p.lo = p.center - Vec3(p.radius);
        p.hi = p.center + Vec3(p.radius);
    } else {
        p.half = glm::abs(c->size) * 0.5f * scale;
        Vec3 ext(0);
        for (int i = 0; i < 3; ++i) ext += glm::abs(p.axis[i]) * p.half[i];
        p.lo = p.center - ext;
        p.hi = p.center + ext;
    }
    return p;
}

Vec3 closestOnBox(const Placed& b, const Vec3& point) {
    const Vec3 d = point - b.center;
    Vec3 out = b.center;
    for (int i = 0; i < 3; ++i) out += b.axis[i] * glm::clamp(glm::dot(d, b.axis[i]), -b.half[i], b.half[i]);
    return out;
}

bool boxBox(const Placed& a, const Placed& b) {
    // Separating axis test over the 15 candidate axes.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = b.half[0] * AbsR[i][0] + b.half[1] * AbsR[i][1] + b.half[2] * AbsR[i][2];
        if (std::abs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * AbsR[0][j] + a.half[1] * AbsR[1][j] + a.half[2] * AbsR[2][j];
        float tb = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(tb) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * AbsR[i2][j] + a.half[i2] * AbsR[i1][j];
            float rb = b.half[j1] * AbsR[i][j2] + b.half[j2] * AbsR[i][j1];
            float tt = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(tt) > ra + rb) return false;
        }
    }
    return true;
}

bool overlapPlaced(const Placed& a, const Placed& b) {
    for (int i = 0; i < 3; ++i)
        if (a.lo[i] > b.hi[i] || b.lo[i] > a.hi[i]) return false;
    if (a.sphere && b.sphere) {
        const float r = a.radius + b.radius;
        const Vec3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    if (a.sphere || b.sphere) {
        const Placed& s = a.sphere ? a : b;
        const Placed& box = a.sphere ? b : a;
        const Vec3 d = closestOnBox(box, s.center) - s.center;
        return glm::dot(d, d) <= s.radius * s.radius;
    }
    return boxBox(a, b);
}

std::vector<std::pair<Collider*, Collider*>> sweep(std::vector<Placed>& placed) {
    std::vector<std::pair<float, unsigned>> order(placed.size());  // sorting keys, not the fat records
    for (unsigned i = 0; i < placed.size(); ++i) order[i] = {placed[i].lo.z, i};
    std::sort(order.begin(), order.end());
    std::vector<std::pair<Collider*, Collider*>> out;
    for (size_t i = 0; i < order.size(); ++i) {
        const Placed& a = placed[order[i].second];
        for (size_t j = i + 1; j < order.size() && order[j].first <= a.hi.z; ++j) {
            const Placed& b = placed[order[j].second];
            if (&a.c->object() == &b.c->object()) continue;  // an object never triggers itself
            if (overlapPlaced(a, b)) out.emplace_back(a.c, b.c);
        }
    }
    return out;
}

}  // namespace

bool Physics::overlap(const Collider& a, const Collider& b) {
    return overlapPlaced(place(const_cast<Collider*>(&a)), place(const_cast<Collider*>(&b)));
}

std::vector<std::pair<Collider*, Collider*>> Physics::overlapsSweep(const std::vector<Collider*>& live) {
    std::vector<Placed> placed;
    placed.reserve(live.size());
    for (Collider* c : live) placed.push_back(place(c));
    return sweep(placed);
}

std::vector<std::pair<Collider*, Collider*>> Physics::overlapsAllPairs(const std::vector<Collider*>& live) {
    std::vector<Placed> placed;
    placed.reserve(live.size());
    for (Collider* c : live) placed.push_back(place(c));
    std::vector<std::pair<Collider*, Collider*>> out;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (&placed[i].c->object() != &placed[j].c->object() && overlapPlaced(placed[i], placed[j]))
                out.emplace_back(placed[i].c, placed[j].c);
    return out;
}

std::vector<TriggerEvent> Physics::step(const std::vector<Collider*>& live) {
    for (auto& [k, contact] : contacts_) contact.seen = false;

    struct Pending {
        std::uint64_t sa, sb;
        bool enter;
        Ref<Collider> a, b;
    };
    std::vector<Pending> pending;

    for (auto [x, y] : overlapsSweep(live)) {
        if (x->serial_ > y->serial_) std::swap(x, y);
        const std::uint64_t k = key(x->serial_, y->serial_);
        auto it = contacts_.find(k);
        if (it != contacts_.end() && it->second.epochA == x->epoch_ && it->second.epochB == y->epoch_) {
            it->second.seen = true;
            continue;
        }
        if (it != contacts_.end()) {  // one side went off and on since: old contact ends, a fresh one begins
            pending.push_back({x->serial_, y->serial_, false, x, y});
            contacts_.erase(it);
        }
        contacts_[k] = Contact{x, y, x->epoch_, y->epoch_, true};
        pending.push_back({x->serial_, y->serial_, true, x, y});
    }
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        const Contact& c = it->second;
        if (c.a || c.b)  // a freed side leaves nothing to name; the survivor is told if it lives
            pending.push_back({c.a ? c.a->serial_ : 0, c.b ? c.b->serial_ : 0, false, c.a, c.b});
        it = contacts_.erase(it);
    }

    std::sort(pending.begin(), pending.end(), [](const Pending& p, const Pending& q) {
        if (p.enter != q.enter) return !p.enter;  // exits first
        if (p.sa != q.sa) return p.sa < q.sa;
        return p.sb < q.sb;
    });
    std::vector<TriggerEvent> events;
    events.reserve(pending.size());
    for (auto& p : pending) {
        if (!p.a || !p.b) continue;
        const bool swap = p.b->eventPriority > p.a->eventPriority;
        events.push_back({p.enter, swap ? p.b : p.a, swap ? p.a : p.b});
    }
    return events;
}

std::optional<RayHit> Physics::raycast(const std::vector<Collider*>& live, const Ray& ray, float maxDistance,
                                       std::uint32_t layerMask) {
    std::optional<RayHit> best;
    const Vec3 dir = glm::normalize(ray.direction);
    for (Collider* c : live) {
        const int layer = c->object().layer();
        if (layer >= 0 && layer < 32 && !(layerMask & (1u << layer))) continue;
        const Placed p = place(c);
        float tHit = -1;
        if (p.sphere) {
            const Vec3 oc = ray.origin - p.center;
            const float b = glm::dot(oc, dir);
            const float cc = glm::dot(oc, oc) - p.radius * p.radius;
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
                const float e = glm::dot(p.axis[i], d);
                const float f = glm::dot(p.axis[i], dir);
                if (std::abs(f) > 1e-9f) {
                    float t1 = (e + p.half[i]) / f, t2 = (e - p.half[i]) / f;
                    if (t1 > t2) std::swap(t1, t2);
                    tMin = std::max(tMin, t1);
                    tMax = std::min(tMax, t2);
                    if (tMin > tMax) miss = true;
                } else if (-e - p.half[i] > 0 || -e + p.half[i] < 0) {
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
