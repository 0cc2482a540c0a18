// Stage 1 flown headless by the autopilot at 1/60 s frames: game seconds
// simulated per wall second, the frame cost split by engine phase, and the
// peak memory of the process. Prints figures; never fails.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <string>

#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/e2e/stage_run.h"

#include "bench/alloc_count.h"
#include "bench/frame_phases.h"

// ---- worst frame: the frame thread's CPU time and the wall time of every
// World::frame call, the first frame (the plane spawner saves twice) and the clear
// (payout and stars save) included. A durable write on the frame thread shows here.
namespace {
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void printWorstFrame(const std::filesystem::path& dir) {
    auto world = e2e::makeStageWorld(SKY_ASSET_DIR, dir);
    world->setInputSource(std::make_shared<app::Autopilot>(*world, app::AutopilotSettings{}));
    if (!world->loadSceneNow("A_STAGE_1")) return;
    double worstCpu = 0, worstWall = 0, firstCpu = 0, firstWall = 0;
    long worstCpuFrame = 0, worstWallFrame = 0, frames = 0;
    bool ended = false;
    while (!ended && world->time().time < 400) {
        const double c0 = threadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        world->frame(1.0f / 60.0f);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        const double cpu = threadCpuSeconds() - c0;
        if (++frames == 1) firstCpu = cpu, firstWall = wall;
        if (cpu > worstCpu) worstCpu = cpu, worstCpuFrame = frames;
        if (wall > worstWall) worstWall = wall, worstWallFrame = frames;
        ended = world->find("MISSION_CLEAR_IMG") || world->find("DEAD_PANNEL");
    }
    std::printf("worst frame: cpu %.3f ms (frame %ld), wall %.3f ms (frame %ld); first frame cpu %.3f ms, wall %.3f ms; %s\n",
                worstCpu * 1e3, worstCpuFrame, worstWall * 1e3, worstWallFrame, firstCpu * 1e3, firstWall * 1e3,
                ended ? "to the end panel" : "did not end");
}

// The steady-state window of stage 1: the player flies and fires, no loads or saves.
constexpr long kSteadyFirst = 1200, kSteadyLast = 2400;
}  // namespace

int main(int argc, char** argv) {
    int repeats = 3;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace-allocations") == 0)
            trace = true;
        else
            repeats = std::max(1, std::atoi(argv[i]));
    }
    if (trace) {  // the first backtrace loads its unwinder, which allocates: not inside the window
        void* warm[4];
        backtrace(warm, 4);
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sky_stage_bench_" + std::to_string(::getpid()));
    std::printf("stage 1, autopilot, dt 1/60 s, %d runs\n", repeats);
    std::printf("%4s %8s %8s %8s %10s %9s | %s\n", "run", "outcome", "game s", "wall s", "game/wall", "frames",
                "per frame us: step trigger frame sequence other (max frame)");
    for (int i = 0; i < repeats; ++i) {
        bench::FramePhases phases;
        long frame = 0, steadyAllocations = 0, allocatingFrames = 0, allocationsBefore = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const e2e::StageRun run =
            e2e::flyStage(SKY_ASSET_DIR, dir, app::AutopilotSettings{}, 1.0f / 60.0f, 400, "A_STAGE_1", [&](eng::World& w) {
                phases.add(w.stats());
                // Counted from the end of the frame before to the end of this one: the frame
                // plus the pilot's reading of the scene and the runner's checks.
                const long now = gAllocations.load(std::memory_order_relaxed);
                ++frame;
                if (frame > kSteadyFirst && frame <= kSteadyLast) {
                    steadyAllocations += now - allocationsBefore;
                    if (now != allocationsBefore) ++allocatingFrames;
                }
                gTracing.store(trace && frame >= kSteadyFirst && frame < kSteadyLast, std::memory_order_relaxed);
                allocationsBefore = gAllocations.load(std::memory_order_relaxed);
            });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double n = static_cast<double>(std::max(1L, run.frames));
        const char* outcome = run.outcome == e2e::Outcome::Cleared ? "clear" : run.outcome == e2e::Outcome::Lost ? "lost" : "open";
        std::printf("%4d %8s %8.1f %8.3f %10.1f %9ld | ", i + 1, outcome, run.endTime, wall, run.endTime / wall, run.frames);
        phases.print(n);
        std::printf("\n");
        const double window = static_cast<double>(kSteadyLast - kSteadyFirst);
        std::printf("     allocations per frame, frames %ld-%ld: %.2f (%ld frames allocated)%s\n", kSteadyFirst, kSteadyLast,
                    steadyAllocations / window, allocatingFrames,
                    steadyAllocations ? "   <<< THE STEADY-STATE FRAME ALLOCATES" : "");
    }
    printWorstFrame(dir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (ru_maxrss): %.1f MiB\n", usage.ru_maxrss / 1024.0);
    std::filesystem::remove_all(dir);
    return 0;
}
