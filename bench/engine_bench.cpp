// Engine figures: trigger detection on every layout and against an all-pairs
// test of the same sets, one frame of many per-frame components, and sequence start/resume.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/trigger_field.h"
#include "engine/engine.h"

namespace {

using bench::quietSettings;

// One physics step with enter/exit events, timed alone (the flight between steps is not counted).
void BM_TriggerStep(benchmark::State& state) {
    // The arguments arrive as {layout, n}, the order given to ArgsProduct and ArgNames below,
    // while the field takes the count first. Swapping either pair would turn a layout index into a
    // size.
    bench::TriggerField f(static_cast<int>(state.range(1)), static_cast<bench::Layout>(state.range(0)));
    std::vector<eng::TriggerEvent> events;
    size_t eventCount = 0;
    for (int i = 0; i < 10; ++i) {  // past the first steps, which make the slots
        f.move();
        f.world.physics().step(f.colliders, events);
    }
    for (auto _ : state) {
        f.move();
        // The clock starts after move(), so the reported time holds step() alone. It reaches the
        // report only because the registration asks for UseManualTime().
        const auto t0 = std::chrono::steady_clock::now();
        f.world.physics().step(f.colliders, events);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        eventCount += events.size();
    }
    state.SetLabel(bench::layoutName(static_cast<bench::Layout>(state.range(0))));
    state.counters["contacts"] = static_cast<double>(f.world.physics().contactCount());
    // kAvgIterations divides the sum by the iterations run: 640 events over 64 steps print as 10.
    // The contact count above is one reading after the last step, not a mean.
    state.counters["events_per_step"] = benchmark::Counter(static_cast<double>(eventCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriggerStep)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {500, 2000, 8000, 32000}})
    ->ArgNames({"layout", "n"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TriggerAllPairs(benchmark::State& state) {
    // Only the Field layout is run here, so compare these figures with the rows of BM_TriggerStep
    // that carry that label.
    bench::TriggerField f(static_cast<int>(state.range(0)), bench::Layout::Field);
    for (auto _ : state) {
        f.move();
        // DoNotOptimize keeps the otherwise unused result alive. Unlike in BM_TriggerStep, move()
        // is part of the measured time.
        benchmark::DoNotOptimize(eng::Physics::overlapsAllPairs(f.colliders));
    }
}
// The sizes stop at 8000 because pairs grow with the square of the count: 8000 colliders make
// 31,996,000 pairs, and 32000 would make about 512 million.
BENCHMARK(BM_TriggerAllPairs)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

struct Spinner : eng::Component {
    float speed = 90;
    void onFrame() override { transform().rotate({0, speed * world().time().deltaTime, 0}); }
};

void BM_FrameWithPerFrameComponents(benchmark::State& state) {
    eng::World w(quietSettings("sky_bench_frame"));
    for (int i = 0; i < state.range(0); ++i) w.createObject("s").addComponent<Spinner>();
    // One frame runs untimed, so work done only on the first frame stays out of the figure.
    w.frame(1.0f / 60);
    for (auto _ : state) w.frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithPerFrameComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

struct Waiter : eng::Component {
    // The two waits cut the body into three steps, which the benchmark loop matches with one start
    // and two frames. Add a wait here and the loop needs another frame, or a sequence would still
    // be running when the next one starts.
    eng::Sequence Paten1() {
        co_await eng::wait(0);
        co_await eng::wait(0);
    }
    // The string is the name that startSequence() is given below, so the two must stay the same.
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

// A world with one bare object gives the base cost of a frame, to set against
// BM_FrameWithPerFrameComponents.
void BM_EmptyFrame(benchmark::State& state) {
    eng::World w(quietSettings("sky_bench_empty"));
    w.createObject("w");
    for (auto _ : state) w.frame(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
