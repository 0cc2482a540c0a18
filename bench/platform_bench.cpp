// Stage 1 drawn at 584 x 1200 in a hidden window while the autopilot flies:
// draw calls per frame and milliseconds per drawn frame (the world's frame,
// the draw and a glFinish, so the software renderer's work is inside it).
// Prints figures; judges nothing.
//   platform_bench [--scene NAME] [--warmup N] [--frames N]
// LP_NUM_THREADS defaults to every core, so Mesa's llvmpipe rasterises on all of them.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/headless.h"
#include "engine/engine.h"
#include "bench/hidden_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Accepts a whole decimal number from 1 to 999999 and otherwise gives the fallback: "300" is 300,
// while "300x", "0", "-5" and an empty text are refused. The range also turns away the limit
// values strtol returns on overflow.
long number(const char* text, long fallback) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end && *end == 0 && v > 0 && v < 1000000 ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "A_STAGE_1";
    long warmup = 120, frames = 1800;  // 30 s of flight after 2 s of start-up
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--scene") scene = argv[i + 1];
        else if (a == "--warmup") warmup = number(argv[i + 1], warmup);
        else if (a == "--frames") frames = number(argv[i + 1], frames);
        else {
            std::fprintf(stderr, "usage: platform_bench [--scene NAME] [--warmup N] [--frames N]\n");
            return 2;
        }
    }
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    // Set before SDL starts and the context is made, and without overwriting, so LP_NUM_THREADS=1
    // from the shell still holds for a single-thread run.
    setenv("LP_NUM_THREADS", cores.c_str(), 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    app::Options options;
    options.dataDir = "/tmp/platform_bench_data";
    options.autoplay = true;
    auto world = app::makeWorld(options);
    if (!app::attachInput(*world, options)) return 1;
    bench::HiddenWindow shown;
    if (!shown.open(*world)) return 1;
    auto& window = shown.window;
    auto& renderer = shown.renderer;
    // Read after open(), which sets the world's screen to the window's drawable size.
    const int w = world->screen().width, h = world->screen().height;
    if (!world->loadSceneNow(scene)) return 1;

    std::vector<double> ms;
    double worldMs = 0;
    std::vector<int> draws;
    ms.reserve(static_cast<size_t>(frames));
    draws.reserve(static_cast<size_t>(frames));
    for (long f = 0; f < warmup + frames; ++f) {
        const auto a = Clock::now();
        // The step is fixed whatever the frame really took, so a slow machine simulates the same
        // length of flight: 1800 frames are 30 s of game time.
        world->frame(1.0f / 60);
        const auto drawn = Clock::now();
        renderer->draw(*world, w, h);
        // Without this wait, rendering still under way could fall outside the frame that asked for
        // it.
        glFinish();
        const auto b = Clock::now();
        // Warm-up frames are simulated and drawn in full, and only their figures are dropped. The
        // bookkeeping below comes after b, so it is not timed either.
        if (f < warmup) continue;
        ms.push_back(msBetween(a, b));
        worldMs += msBetween(a, drawn);
        draws.push_back(renderer->stats().drawCalls);
    }

    double sumMs = 0, sumDraws = 0;
    for (double v : ms) sumMs += v;
    for (int d : draws) sumDraws += d;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // For 1800 frames the index is 1710, leaving 89 slower frames above it. The min keeps the
    // index inside the array, and number() allows no count below 1, so there is at least one entry
    // here and for max_element below.
    const double p95 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(sorted.size())))];
    std::printf("%s, %d x %d, LP_NUM_THREADS=%s\n", window->description().c_str(), w, h, getenv("LP_NUM_THREADS"));
    std::printf("%s: %ld frames after %ld of warm-up, autopilot flying\n", scene.c_str(), frames, warmup);
    std::printf("draw calls per frame: max %d, mean %.1f\n", *std::max_element(draws.begin(), draws.end()),
                sumDraws / static_cast<double>(draws.size()));
    // The world's share is averaged over the same frames, so the mean less that share is the cost
    // of the draw and glFinish.
    std::printf("ms per drawn frame:   mean %.2f, p95 %.2f, max %.2f (of the mean, %.2f the world's frame)\n",
                sumMs / static_cast<double>(ms.size()), p95, sorted.back(), worldMs / static_cast<double>(ms.size()));
    // The renderer is released while its window still exists, and both before SDL_Quit; the
    // locals' own destructors would run only after it.
    renderer.reset();
    window.reset();
    world.reset();
    SDL_Quit();
    return 0;
}
