// A particle system's emission rate comes from a file: hostile rates fill the
// system at most, never make a count out of an out-of-range float.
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
        ps.maxParticles = 1000;
        w.frame(1.0f / 60.0f);
        EXPECT_GE(ps.particles().size(), c.expected + 1);
        EXPECT_LE(ps.particles().size(), c.expected + 2);
    }
}
