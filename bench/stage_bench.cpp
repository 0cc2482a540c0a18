// Every stage (or the ones named) flown headless by the autopilot at 1/60 s
// frames, its plane's energy kept full, from the end of the scene load to the
// end panel: game seconds simulated per wall second, the heap allocations of the
// steady frames, the worst and 99th-percentile frame, the frame cost split by
// engine phase, and the peak memory of the process. Prints figures; never fails.
//
//   stage_bench [--runs N] [--seconds S] [--trace-allocations] [STAGE...]
// STAGE is a number (42) or a scene name (A_STAGE_42); none means every stage. A stage
// not ended after S game seconds (default 400) stops there ("open").
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <execinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/e2e/stage_run.h"

#include "bench/alloc_count.h"
#include "bench/frame_phases.h"
#include "game/replay_deck.h"

namespace {

// Steady frames: from the first wave's flight on, up to the stretch before the end
// panel (the boss's fall, the payout and the stars' save are not steady).
constexpr long kSteadyFirst = 1200, kEndMargin = 600, kWindow = 1200;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct RunFigures {
    e2e::StageRun run;
    double wall = 0;
    double steadyPerFrame = 0;  // allocations per steady frame
    long allocatingFrames = 0, steadyFrames = 0;
    double worstWindow = 0;     // allocations per frame of the dearest window of kWindow steady frames
    long worstWindowFirst = 0;
    double worstCpu = 0, worstWall = 0, p99Wall = 0;
    long worstWallFrame = 0;
    size_t colliders = 0, parented = 0;  // live colliders at the first steady frame, and those on a child object
    bench::FramePhases phases;
};

RunFigures flyOnce(const std::string& scene, const std::filesystem::path& dir, bool trace, float seconds) {
    RunFigures f;
    std::vector<long> allocs;   // per frame
    std::vector<double> walls;  // per frame, seconds
    allocs.reserve(40000), walls.reserve(40000);
    long allocationsBefore = 0;
    double c0 = 0;
    auto world = e2e::makeStageWorld(SKY_ASSET_DIR, dir);
    world->setInputSource(std::make_shared<app::Autopilot>(*world, app::AutopilotSettings{}));
    // Recorded as the game records every play, so the figures hold the replay's share.
    const auto deck = game::ReplayDeck::install(*world, true);
    if (!world->loadSceneNow(scene)) {
        std::printf("%s: the scene does not load\n", scene.c_str());
        return f;
    }
    c0 = threadCpuSeconds();
    auto w0 = std::chrono::steady_clock::now();
    const auto t0 = w0;
    f.run = e2e::flyLoaded(*world, 1.0f / 60.0f, seconds, [&](eng::World& w) {
        // The plane's energy is kept far above full, so every stage is flown to its end by a
        // fresh save's pilot (a late stage would shoot it down in seconds): the whole stage is measured.
        if (eng::SceneObject* plane = w.find("PLAYER_PLANE_0(Clone)"))
            if (PP_ENERGY* e = plane->getComponent<PP_ENERGY>()) e->PP_ENEGY = 1000 * e->PP_FULL_ENEGY;
        // Counted from the end of the frame before to the end of this one: the frame plus
        // the pilot's reading of the scene and the runner's checks.
        const auto wNow = std::chrono::steady_clock::now();
        const double cNow = threadCpuSeconds();
        const double wall = std::chrono::duration<double>(wNow - w0).count();
        f.worstCpu = std::max(f.worstCpu, cNow - c0);
        walls.push_back(wall);
        f.phases.add(w.stats());
        const long now = gAllocations.load(std::memory_order_relaxed);
        allocs.push_back(now - allocationsBefore);
        const long frame = static_cast<long>(allocs.size());
        if (frame == kSteadyFirst)
            for (const eng::Collider* c : w.liveComponentsOf<eng::Collider>()) {
                ++f.colliders;
                f.parented += c->object().parent() ? 1 : 0;
            }
        gTracing.store(trace && frame >= kSteadyFirst, std::memory_order_relaxed);
        allocationsBefore = gAllocations.load(std::memory_order_relaxed);
        c0 = threadCpuSeconds();
        w0 = std::chrono::steady_clock::now();
    });
    gTracing.store(false, std::memory_order_relaxed);
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long n = static_cast<long>(walls.size());
    for (long i = 0; i < n; ++i)
        if (walls[i] > f.worstWall) f.worstWall = walls[i], f.worstWallFrame = i + 1;
    if (n > 0) {
        std::vector<double> sorted = walls;
        const size_t at = static_cast<size_t>(static_cast<double>(n - 1) * 0.99);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
        f.p99Wall = sorted[at];
    }
    const long last = n - kEndMargin;  // steady frames: kSteadyFirst + 1 .. last
    long total = 0;
    for (long i = kSteadyFirst; i < last; ++i) {
        total += allocs[i];
        if (allocs[i]) ++f.allocatingFrames;
    }
    f.steadyFrames = std::max(0L, last - kSteadyFirst);
    f.steadyPerFrame = f.steadyFrames ? static_cast<double>(total) / static_cast<double>(f.steadyFrames) : 0;
    for (long first = kSteadyFirst; first + kWindow <= last; first += kWindow) {
        long sum = 0;
        for (long i = first; i < first + kWindow; ++i) sum += allocs[i];
        const double per = static_cast<double>(sum) / kWindow;
        if (per > f.worstWindow || !f.worstWindowFirst) f.worstWindow = per, f.worstWindowFirst = first + 1;
    }
    return f;
}

std::string sceneOf(const char* arg) {
    const bool number = *arg && std::strspn(arg, "0123456789") == std::strlen(arg);
    return number ? std::string("A_STAGE_") + arg : std::string(arg);
}

std::vector<std::string> everyStage() {
    std::vector<std::string> out;
    for (int i = 1;; ++i) {
        const std::string name = "A_STAGE_" + std::to_string(i);
        if (!std::filesystem::exists(std::filesystem::path(SKY_ASSET_DIR) / "scenes" / (name + ".json"))) break;
        out.push_back(name);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1;
    float seconds = 400;  // game seconds at most
    bool trace = false;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace-allocations") == 0)
            trace = true;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1.0f, static_cast<float>(std::atof(argv[++i])));
        else
            scenes.push_back(sceneOf(argv[i]));
    }
    if (scenes.empty()) scenes = everyStage();
    if (trace) {  // the first backtrace loads its unwinder, which allocates: not inside the window
        void* warm[4];
        backtrace(warm, 4);
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sky_stage_bench_" + std::to_string(::getpid()));
    std::printf("autopilot, energy kept up, dt 1/60 s, %d run%s a stage; steady frames from %ld to %ld before the end\n", runs,
                runs == 1 ? "" : "s", kSteadyFirst + 1, kEndMargin);
    std::printf("%-12s %3s %7s %7s %8s %7s | %9s %9s %6s | %7s %7s %7s | %9s | %s\n", "stage", "run", "outcome",
                "game s", "wall s", "game/wall", "alloc/fr", "worst win", "frames", "worst", "p99", "cpu max",
                "parented", "per frame us: step trigger frame sequence other");
    for (const std::string& scene : scenes) {
        for (int r = 0; r < runs; ++r) {
            const RunFigures f = flyOnce(scene, dir, trace, seconds);
            const e2e::StageRun& run = f.run;
            const double n = static_cast<double>(std::max(1L, run.frames));
            const char* outcome = run.outcome == e2e::Outcome::Cleared ? "clear"
                                  : run.outcome == e2e::Outcome::Lost  ? "lost"
                                                                       : "open";
            std::printf("%-12s %3d %7s %7.1f %8.3f %7.1f | %9.2f %9.2f %6ld | %7.3f %7.3f %7.3f | %4zu/%4zu | ",
                        scene.c_str(), r + 1, outcome, run.endTime, f.wall, run.endTime / f.wall, f.steadyPerFrame,
                        f.worstWindow, f.allocatingFrames, f.worstWall * 1e3, f.p99Wall * 1e3, f.worstCpu * 1e3,
                        f.parented, f.colliders);
            bench::FramePhases phases = f.phases;
            phases.print(n);
            std::printf("%s\n", f.steadyPerFrame > 0 ? "   <<< THE STEADY-STATE FRAME ALLOCATES" : "");
            std::fflush(stdout);
        }
    }
    std::printf("columns: alloc/fr = allocations per steady frame; worst win = the same over the dearest %ld steady\n"
                "frames; frames = steady frames that allocated; worst, p99 = wall ms of a frame (the pilot's reading\n"
                "included); cpu max = the frame thread's cpu ms of the dearest frame; wall s from the end of the scene\n"
                "load; parented = live colliders on a child object, of all live ones, at the first steady frame\n",
                kWindow);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (ru_maxrss): %.1f MiB\n", usage.ru_maxrss / 1024.0);
    std::filesystem::remove_all(dir);
    return 0;
}
