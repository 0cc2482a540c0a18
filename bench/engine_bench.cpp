// Engine figures: trigger detection against an all-pairs test of the same
// sets, one frame of many per-frame components, and sequence start/resume.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/engine.h"

namespace {

eng::WorldSettings quietSettings(const char* name) {
    eng::WorldSettings s;
    s.dataDir = std::filesystem::temp_directory_path() / name;
    return s;
}

// Boxes spread over a play plane 16 wide and as long as their number needs
// for a stage-like density, each drifting a little every step.
struct Field {
    explicit Field(int n) : world(quietSettings("sky_bench_triggers")), length(static_cast<float>(n) * 0.25f) {
        eng::setLogLevel(eng::LogLevel::Warning);
        eng::Random rng(3);
        for (int i = 0; i < n; ++i) {
            auto& o = world.createObject("c");
            o.transform().setPosition({rng.range(-8.f, 8.f), rng.range(-1.f, 1.f), rng.range(0.f, length)});
            colliders.push_back(&o.addComponent<eng::Collider>());
            velocity.push_back({rng.range(-1.f, 1.f), 0, rng.range(-3.f, 3.f)});
        }
    }
    // Drifts every box, wrapping at the field's edges so the density holds however long the run.
    void move() {
        for (size_t i = 0; i < colliders.size(); ++i) {
            eng::Transform& t = colliders[i]->transform();
            eng::Vec3 p = t.position() + velocity[i] * 0.02f;
            if (p.x > 8) p.x -= 16;
            if (p.x < -8) p.x += 16;
            if (p.z > length) p.z -= length;
            if (p.z < 0) p.z += length;
            t.setPosition(p);
        }
    }
    eng::World world;
    float length;
    std::vector<eng::Collider*> colliders;
    std::vector<eng::Vec3> velocity;
};

void BM_TriggerStepSweep(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.move();
        benchmark::DoNotOptimize(f.world.physics().step(f.colliders));
    }
    state.counters["contacts"] = static_cast<double>(f.world.physics().contactCount());
}
BENCHMARK(BM_TriggerStepSweep)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_TriggerAllPairs(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.move();
        benchmark::DoNotOptimize(eng::Physics::overlapsAllPairs(f.colliders));
    }
}
BENCHMARK(BM_TriggerAllPairs)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

struct Spinner : eng::Component {
    float speed = 90;
    void onFrame() override { transform().rotate({0, speed * world().time().deltaTime, 0}); }
};

void BM_FrameWithPerFrameComponents(benchmark::State& state) {
    eng::World w(quietSettings("sky_bench_frame"));
    for (int i = 0; i < state.range(0); ++i) w.createObject("s").addComponent<Spinner>();
    w.frame(1.0f / 60);
    for (auto _ : state) w.frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithPerFrameComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

struct Waiter : eng::Component {
    eng::Sequence Paten1() {
        co_await eng::wait(0);
        co_await eng::wait(0);
    }
    static void describe(eng::TypeBuilder<Waiter>& t) { t.sequence("Paten1", &Waiter::Paten1); }
};

void BM_SequenceStartAndResume(benchmark::State& state) {
    eng::World w(quietSettings("sky_bench_seq"));
    w.registry().add<Waiter>("Waiter");
    auto& c = w.createObject("w").addComponent<Waiter>();
    w.frame(1.0f / 60);
    for (auto _ : state) {
        c.startSequence("Paten1");  // start and first step
        w.frame(1.0f / 60);         // one resume
        w.frame(1.0f / 60);         // last resume and end
    }
}
BENCHMARK(BM_SequenceStartAndResume)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    eng::World w(quietSettings("sky_bench_empty"));
    w.createObject("w");
    for (auto _ : state) w.frame(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
