#pragma once
// Moving trigger fields shared by the engine and side-by-side benchmarks.
//
// Every layout holds the same number of colliders at about the same density
// (each touches about one other): half slow craft (unit boxes), half fast
// bullets (thin boxes flying along the layout's long axis). Only the shape of
// the region changes, and each is the worst case of some broad phase. As in the
// stages, some craft carry their collider on a child object (kParentedShare of
// all colliders), moved through their parent.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace bench {

enum class Layout {
    Field,  // the play plane: 16 wide across x, as long along z as the number needs
    AlongX, // the same turned: long along x, 16 deep along z
    Row,    // a single row at one z, spread along x
    Cell,   // everything inside one 4 x 4 square, colliders and speeds scaled down to keep the density
    Teleport,  // the field, where each step one collider in eight jumps to a random place (spawns, pool reuse)
};
constexpr int kLayouts = 5;

// The share of live colliders on a child object in the stages (stage_bench's "parented" column).
// Stage 1 has 54 %, stage 42 29 %.
constexpr float kParentedShare = 0.3f;

inline const char* layoutName(Layout l) {
    switch (l) {
        case Layout::Field: return "field";
        case Layout::AlongX: return "along_x";
        case Layout::Row: return "row";
        case Layout::Cell: return "cell";
        case Layout::Teleport: return "teleport";
    }
    return "?";
}

inline eng::WorldSettings quietSettings(const char* name) {
    eng::WorldSettings s;
    s.dataDir = std::filesystem::temp_directory_path() / name;
    return s;
}

struct TriggerField {
    TriggerField(int n, Layout layout) : world(quietSettings("sky_bench_triggers")), layout(layout) {
        eng::setLogLevel(eng::LogLevel::Warning);
        const float len = static_cast<float>(n) * 0.25f;
        float scale = 1;
        int fast = 2;  // the axis bullets fly along
        switch (layout) {
            case Layout::Field:
            case Layout::Teleport: size = {16, 2, len}; break;
            case Layout::AlongX: size = {len, 2, 16}, fast = 0; break;
            case Layout::Row: size = {2.0f * static_cast<float>(n), 2, 0}, fast = 0; break;
            case Layout::Cell:
                scale = 2 / std::sqrt(static_cast<float>(n));
                size = {4, 2 * scale, 4};
                break;
        }
        eng::Random rng(3);
        const int parentedOfTen = static_cast<int>(kParentedShare * 20 + 0.5f);  // craft are half of all
        for (int i = 0; i < n; ++i) {
            const bool bullet = i % 2 == 1;
            auto& o = world.createObject(bullet ? "bullet" : "craft");
            o.transform().setPosition({rng.range(0.f, size.x), rng.range(0.f, size.y), rng.range(0.f, size.z)});
            eng::SceneObject* holder = &o;
            if (!bullet && (i / 2) % 10 < parentedOfTen) {
                // A hit box on a child, half a unit ahead of the craft it moves with.
                holder = &world.createObject("hitbox", &o);
                holder->transform().setLocalPosition(kChildOffset * scale);
            }
            auto& c = holder->addComponent<eng::Collider>();
            c.size = (bullet ? eng::Vec3(0.3f, 0.3f, 0.3f) : eng::Vec3(1)) * scale;
            eng::Vec3 v{rng.range(-1.f, 1.f), 0, rng.range(-3.f, 3.f)};
            if (bullet) {
                c.size[fast] = 0.8f * scale;
                v = eng::Vec3(0);
                v[fast] = rng.range(20.f, 30.f);
            }
            if (size.z == 0) v.z = 0;
            colliders.push_back(&c);
            movers.push_back(&o.transform());
            offsets.push_back(holder->transform().localPosition() * (holder == &o ? 0.f : 1.f));
            velocity.push_back(v * scale);
        }
    }
    static constexpr eng::Vec3 kChildOffset{0, 0, 0.5f};

    // One fixed step of flight, wrapping at the region's edges so the density holds however long the run.
    void move() {
        ++steps;
        for (size_t i = 0; i < colliders.size(); ++i) {
            eng::Transform& t = *movers[i];
            eng::Vec3 p = t.localPosition() + velocity[i] * 0.02f;
            if (layout == Layout::Teleport && (i + steps) % 8 == 0)
                p = {jumps.range(0.f, size.x), jumps.range(0.f, size.y), jumps.range(0.f, size.z)};
            for (int a = 0; a < 3; ++a) {
                if (size[a] <= 0) continue;
                if (p[a] > size[a]) p[a] -= size[a];
                if (p[a] < 0) p[a] += size[a];
            }
            t.setLocalPosition(p);
        }
    }

    // A collider's world centre (its box is upright: no object of the field turns).
    eng::Vec3 centerOf(size_t i) const {
        return movers[i]->localPosition() + offsets[i] + colliders[i]->center;
    }

    eng::World world;
    Layout layout;
    eng::Vec3 size{0};
    std::vector<eng::Collider*> colliders;
    std::vector<eng::Transform*> movers;  // what moves each collider: its object, or the parent it hangs off
    std::vector<eng::Vec3> offsets;  // of a child collider's object from its parent
    std::vector<eng::Vec3> velocity;
    eng::Random jumps{5};
    long steps = 0;
};

}  // namespace bench
