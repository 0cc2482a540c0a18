// A particle system's emission rate, burst and size come from a file: hostile ones
// fill the system at most, never make a count out of an out-of-range float, and never
// hold more than the engine's cap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "tests/temp_dir.h"

TEST(Particles, HostileRatesEmitNoMoreThanThereIsRoomFor) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float rate;
        int maxParticles;
        size_t expected;  // after two frames of 1/60 s
    } cases[] = {
        {1e38f, 200, 200}, {kInf, 50, 50}, {1e38f, 0, 0}, {1e38f, -5, 0},
        {-1e38f, 200, 0},  {std::nanf(""), 200, 0}, {60, 200, 2},  // an ordinary rate: one a frame
        {1e38f, std::numeric_limits<int>::max(), eng::ParticleSystem::kMaxCapacity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", max " << c.maxParticles);
        eng::WorldSettings s;
        s.dataDir = testdirs::fresh("particles");
        eng::World w(s);
        eng::SceneObject& o = w.createObject("FX");
        auto& ps = o.addComponent<eng::ParticleSystem>();
        ps.rate = c.rate;
        ps.maxParticles = c.maxParticles;
        ps.looping = true;
        ps.lifetime = 10;
        ps.play();
        w.frame(1.0f / 60.0f);
        w.frame(1.0f / 60.0f);
        EXPECT_EQ(ps.particles().size(), c.expected);
        // Once the rate is ordinary again, emission goes on as normal.
        ps.rate = 60;
        ps.maxParticles = eng::ParticleSystem::kMaxCapacity + 1000;
        ps.clear();
        w.frame(1.0f / 60.0f);
        EXPECT_GE(ps.particles().size(), 1u);
        EXPECT_LE(ps.particles().size(), 2u);
    }
}

TEST(Particles, AHugeBurstFillsTheSystemUpToItsCapOnly) {
    for (const int burst : {2000000000, std::numeric_limits<int>::max(), -7}) {
        SCOPED_TRACE(burst);
        eng::WorldSettings s;
        s.dataDir = testdirs::fresh("particles_burst");
        eng::World w(s);
        auto& ps = w.createObject("FX").addComponent<eng::ParticleSystem>();
        ps.rate = 0;
        ps.maxParticles = std::numeric_limits<int>::max();
        ps.burst = burst;
        ps.play();
        EXPECT_EQ(ps.particles().size(), burst < 0 ? 0u : static_cast<size_t>(eng::ParticleSystem::kMaxCapacity));
    }
}

namespace {
struct Emitter {
    eng::World w;
    eng::SceneObject& o;
    eng::ParticleSystem& ps;
    explicit Emitter(const char* name)
        : w([&] {
              eng::WorldSettings s;
              s.dataDir = testdirs::fresh(name);
              return s;
          }()),
          o(w.createObject("FX")),
          ps(o.addComponent<eng::ParticleSystem>()) {
        ps.playOnAwake = false;
        ps.rate = 0;
        ps.lifetime = 10;
    }
};
}  // namespace

TEST(Particles, AFullEmitterRecyclesItsMostSpentParticlesInItsReservedStore) {
    Emitter e("particles_recycle");
    e.ps.maxParticles = 8;
    e.ps.emitAt({0, 0, 0}, 6);
    const size_t capacity = e.ps.capacity();
    e.w.frame(0.5f);
    const auto* store = e.ps.particles().data();
    e.ps.emitAt({5, 0, 0}, 5);  // two fit, three replace the oldest
    EXPECT_EQ(e.ps.particles().size(), 8u);
    EXPECT_EQ(e.ps.particles().data(), store);
    EXPECT_EQ(e.ps.capacity(), capacity);
    int fresh = 0;
    for (const auto& p : e.ps.particles()) fresh += p.age == 0;
    EXPECT_EQ(fresh, 5);
    // More than the whole store at once: the store holds the newest, never more.
    e.ps.emitAt({0, 0, 0}, 1000);
    EXPECT_EQ(e.ps.particles().size(), 8u);
    EXPECT_EQ(e.ps.capacity(), capacity);
    e.ps.emitAt({0, 0, 0}, 3, std::nanf(""));  // a hostile scale emits nothing
    EXPECT_EQ(e.ps.particles().size(), 8u);
}

TEST(Particles, GravityDragSizeOverLifeAndLocalSpace) {
    const struct {
        const char* name;
        bool worldSpace;
        eng::Vec3 gravity;
        float drag;
        eng::Vec3 expected;  // where a still particle emitted at the origin is after the object moved by +10 x and 1 s passed
    } cases[] = {
        {"world, still", true, {0, 0, 0}, 0, {0, 0, 0}},
        {"world, falling", true, {0, -10, 0}, 0, {0, -5, 0}},  // 1 s at 60 steps: close to g t^2 / 2
        {"local, rides along", false, {0, 0, 0}, 0, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Emitter e("particles_motion");
        e.ps.speed = 0;
        e.ps.worldSpace = c.worldSpace;
        e.ps.gravity = c.gravity;
        e.ps.drag = c.drag;
        e.ps.endSize = 3;
        e.ps.lifetime = 2;
        e.ps.size = 1;
        e.ps.emitAt({0, 0, 0}, 1);
        e.o.transform().setPosition({10, 0, 0});
        for (int i = 0; i < 60; ++i) e.w.frame(1.0f / 60.0f);
        ASSERT_EQ(e.ps.particles().size(), 1u);
        const auto& p = e.ps.particles()[0];
        const eng::Vec3 at = e.ps.worldPosition(p);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expected.y, 0.1f);
        EXPECT_NEAR(e.ps.sizeAt(p), 2.0f, 1e-3f);  // half-way through its life, half-way to three times
    }
    // Drag slows a thrown particle to a stop well short of where it would fly freely.
    Emitter e("particles_drag");
    e.ps.speed = 10;
    e.ps.drag = 5;
    e.ps.direction = {0, 0, 1};
    e.ps.coneAngle = 0;
    e.ps.emitAt({0, 0, 0}, 1);
    for (int i = 0; i < 60; ++i) e.w.frame(1.0f / 60.0f);
    EXPECT_NEAR(e.ps.particles()[0].position.z, 2.0f, 0.15f);  // v0 / drag, against 10 undragged
    EXPECT_NEAR(e.ps.particles()[0].position.x, 0.0f, 1e-3f);
}
