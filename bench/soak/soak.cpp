// Stage 1 flown by the autopilot and replayed, as the replay button does, in
// one process for MINUTES of wall time (default 60). Every minute it prints
// resident memory, scene objects, live components and running sequences,
// which stay flat after the first runs, and the runs' outcomes so far.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tests/e2e/stage_run.h"

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

size_t objectCount(eng::World& w) {
    size_t n = 0;
    w.forEachObject([&](eng::SceneObject&) { ++n; });
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60;
    if (!(minutes > 0)) {
        std::fprintf(stderr, "usage: soak [MINUTES]\n");
        return 2;
    }
    eng::setLogLevel(eng::LogLevel::Warning);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("aerowake_soak_" + std::to_string(::getpid()));
    auto world = e2e::makeStageWorld(SKY_ASSET_DIR, dir);
    eng::World& w = *world;
    w.setInputSource(std::make_shared<app::Autopilot>(w));
    if (!w.loadSceneNow("A_STAGE_1")) return 1;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    int loads = 1, clears = 0, losses = 0, open = 0;
    double nextReport = 0;
    std::printf("%6s %6s %6s %6s %5s %9s %8s %10s %9s\n", "minute", "loads", "clears", "losses", "open", "rss MiB",
                "objects", "components", "sequences");
    auto report = [&](eng::World& world) {
        if (elapsed() < nextReport) return;
        nextReport += 60;
        std::printf("%6.0f %6d %6d %6d %5d %9.1f %8zu %10zu %9zu\n", elapsed() / 60, loads, clears, losses, open, residentMiB(),
                    objectCount(world), world.liveComponents().size(), world.sequenceCount());
        std::fflush(stdout);
    };
    while (elapsed() < minutes * 60) {
        const e2e::StageRun run = e2e::flyLoaded(w, 1.0f / 60.0f, 600, report);
        (run.outcome == e2e::Outcome::Cleared ? clears : run.outcome == e2e::Outcome::Lost ? losses : open)++;
        for (int i = 0; i < 120; ++i) {  // the end panel plays for two seconds before the tap
            w.frame(1.0f / 60.0f);
            report(w);
        }
        if (!e2e::replay(w)) return 1;
        ++loads;
    }
    nextReport = 0;
    report(w);
    std::filesystem::remove_all(dir);
    return open == 0 ? 0 : 3;
}
