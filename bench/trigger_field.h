#pragma once
// Moving trigger fields shared by the engine and side-by-side benchmarks.
//
// Every layout holds the same number of colliders at about the same density
// (each touches about one other): half slow craft (unit boxes), half fast
// bullets (thin boxes flying along the layout's long axis). Only the shape of
// the region changes, and each is the worst case of some broad phase.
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
};

inline const char* layoutName(Layout l) {
    switch (l) {
        case Layout::Field: return "field";
        case Layout::AlongX: return "along_x";
        case Layout::Row: return "row";
        case Layout::Cell: return "cell";
    }
    return "?";
}

inline eng::WorldSettings quietSettings(const char* name) {
    eng::WorldSettings s;
    s.dataDir = std::filesystem::temp_directory_path() / name;
    return s;
}

struct TriggerField {
    TriggerField(int n, Layout layout) : world(quietSettings("sky_bench_triggers")) {
        eng::setLogLevel(eng::LogLevel::Warning);
        const float len = static_cast<float>(n) * 0.25f;
        float scale = 1;
        int fast = 2;  // the axis bullets fly along
        switch (layout) {
            case Layout::Field: size = {16, 2, len}; break;
            case Layout::AlongX: size = {len, 2, 16}, fast = 0; break;
            case Layout::Row: size = {2.0f * static_cast<float>(n), 2, 0}, fast = 0; break;
            case Layout::Cell:
                scale = 2 / std::sqrt(static_cast<float>(n));
                size = {4, 2 * scale, 4};
                break;
        }
        eng::Random rng(3);
        for (int i = 0; i < n; ++i) {
            const bool bullet = i % 2 == 1;
            auto& o = world.createObject(bullet ? "bullet" : "craft");
            o.transform().setPosition({rng.range(0.f, size.x), rng.range(0.f, size.y), rng.range(0.f, size.z)});
            auto& c = o.addComponent<eng::Collider>();
            c.size = (bullet ? eng::Vec3(0.3f, 0.3f, 0.3f) : eng::Vec3(1)) * scale;
            eng::Vec3 v{rng.range(-1.f, 1.f), 0, rng.range(-3.f, 3.f)};
            if (bullet) {
                c.size[fast] = 0.8f * scale;
                v = eng::Vec3(0);
                v[fast] = rng.range(20.f, 30.f);
            }
            if (size.z == 0) v.z = 0;
            colliders.push_back(&c);
            velocity.push_back(v * scale);
        }
    }

    // One fixed step of flight, wrapping at the region's edges so the density holds however long the run.
    void move() {
        for (size_t i = 0; i < colliders.size(); ++i) {
            eng::Transform& t = colliders[i]->object().transform();
            eng::Vec3 p = t.localPosition() + velocity[i] * 0.02f;
            for (int a = 0; a < 3; ++a) {
                if (size[a] <= 0) continue;
                if (p[a] > size[a]) p[a] -= size[a];
                if (p[a] < 0) p[a] += size[a];
            }
            t.setLocalPosition(p);
        }
    }

    eng::World world;
    eng::Vec3 size{0};
    std::vector<eng::Collider*> colliders;
    std::vector<eng::Vec3> velocity;
};

}  // namespace bench
