// Every plane at power level 6, flown headless at 1/60 s frames against the
// wall of the test scene PLANES_RANGE: the frame cost split by engine phase,
// the worst frame and the heap allocations of the steady frames (after ten
// seconds of warm-up, when every pool and list has grown). Prints figures;
// never fails.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/alloc_count.h"
#include "bench/frame_phases.h"
#include "engine/engine.h"
#include "game/game.h"
#include "stage/pp_energy.h"

namespace {

constexpr int kWarmUpFrames = 600, kMeasuredFrames = 600;

struct Plane {
    bool wing;
    int number;
};

template <class Energy>
void powerUp(eng::World& w, const char* name) {
    eng::SceneObject* plane = w.find(name);
    if (Energy* e = plane ? plane->getComponent<Energy>() : nullptr) {
        e->POW_LV = e->POW_LV_PLUS = 6;
        e->startSequence("POW_LV_PATTEN1");
    }
}

void fly(const Plane& p, const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, SKY_TEST_ASSET_DIR};
    s.dataDir = dir;
    eng::World w(s);
    game::registerComponents(w.registry());
    // The main planes fly alone (wing choice 99 is none); a wing plane flies beside plane 1.
    const std::string record = "{\"PP_NUMBER\":" + std::to_string(p.wing ? 1 : p.number) +
                               ",\"MINI_PP_NUMBER\":" + std::to_string(p.wing ? p.number : 99) + "}";
    if (!w.storage().writeText("save", record) || !w.loadSceneNow("PLANES_RANGE")) {
        std::printf("%s%d: the range did not load\n", p.wing ? "MINI_PP" : "PP", p.number);
        return;
    }
    for (int i = 0; i < 8; ++i) w.frame(1.0f / 60.0f);
    powerUp<PP_ENERGY>(w, "PLAYER_PLANE_0(Clone)");
    powerUp<PP_ENERGY_MINI>(w, "MINI_PLAYER_PLANE_0(Clone)");
    for (int i = 0; i < kWarmUpFrames; ++i) w.frame(1.0f / 60.0f);
    w.storage().flush();  // the spawner's save is written on the store's own thread, which counts too

    bench::FramePhases phases;
    long allocations = 0, allocatingFrames = 0;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        w.frame(1.0f / 60.0f);
        const long made = gAllocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        allocatingFrames += made ? 1 : 0;
        phases.add(w.stats());
    }
    const double n = kMeasuredFrames;
    std::printf("%-10s %6zu | ", ((p.wing ? "MINI_PP" : "PP") + std::to_string(p.number)).c_str(),
                w.stats().liveComponents);
    phases.print(n);
    std::printf(" | %5.2f (%ld frames)%s\n", allocations / n, allocatingFrames,
                allocations ? "   <<< THE STEADY-STATE FRAME ALLOCATES" : "");
}

}  // namespace

int main() {
    eng::setLogLevel(eng::LogLevel::Warning);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sky_planes_bench_" + std::to_string(::getpid()));
    std::printf("every plane at power level 6, dt 1/60 s, %d frames after %d of warm-up\n", kMeasuredFrames,
                kWarmUpFrames);
    std::printf("%-10s %6s | %s | %s\n", "plane", "live", "per frame us: step trigger frame sequence other (max frame)",
                "allocations per frame");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99, 999}) fly({false, n}, dir);
    for (int n = 1; n <= 11; ++n) fly({true, n}, dir);
    std::filesystem::remove_all(dir);
    return 0;
}
