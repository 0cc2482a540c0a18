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
        {1e38f, std::numeric_limits<int>::max(), eng::ParticleSystem::kParticleCap},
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
        ps.maxParticles = eng::ParticleSystem::kParticleCap + 1000;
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
        EXPECT_EQ(ps.particles().size(), burst < 0 ? 0u : static_cast<size_t>(eng::ParticleSystem::kParticleCap));
    }
}
