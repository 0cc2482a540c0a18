// Frame and draw times of a scene in a hidden window, then of the same scene
// crowded to 500 renderers. Prints figures; judges nothing.
//   render_bench [SCENE] [--png DIR]
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/headless.h"
#include "engine/engine.h"
#include "platform/sdl/gl_context.h"
#include "platform/scene_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The world advances by a fixed 1/60 s per pass however long the pass really takes, so 120 frames
// always simulate two seconds. World time and draw time are summed apart and averaged, while the
// counts come from stats() once, after the loop. frames must be above zero because the averages
// divide by it.
void measure(const char* label, eng::World& world, platform::SceneRenderer& r, int w, int h, int frames) {
    double frameMs = 0, drawMs = 0;
    for (int i = 0; i < frames; ++i) {
        const auto a = Clock::now();
        world.frame(1.0f / 60);
        const auto b = Clock::now();
        r.draw(world, w, h);
        // Blocks until GL has carried out the queued commands; without it the draw figure would
        // cover little more than the time taken to submit them.
        glFinish();
        const auto c = Clock::now();
        frameMs += ms(a, b);
        drawMs += ms(b, c);
    }
    std::printf("%-28s %4d renderers  %3d draw calls  %6d triangles  world %.3f ms  draw+finish %.3f ms per frame\n", label,
                r.stats().renderers, r.stats().drawCalls, r.stats().triangles, frameMs / frames, drawMs / frames);
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "DEMO", pngDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--png" && i + 1 < argc) pngDir = argv[++i];
        else scene = a;
    }
    // The final 0 keeps a driver already named in the environment. SDL reads the variable while
    // video starts, so it has to be set before SDL_Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    app::Options options;
    options.dataDir = "/tmp/platform_bench_data";
    auto world = app::makeWorld(options);
    if (!world->loadSceneNow(scene)) return 1;
    platform::WindowRequest req;
    req.hidden = true;
    std::string error;
    auto window = platform::GlWindow::open(req, &error);
    if (!window) return 1;
    window->setVsync(false);
    int w, h;
    window->drawableSize(w, h);
    // The world gets the drawable's pixel size before its first frame, the same figures draw
    // receives.
    world->screen().width = w;
    world->screen().height = h;
    auto renderer = std::make_unique<platform::SceneRenderer>();
    if (!renderer->init(window->es(), world->settings().assetRoots)) return 1;
    std::printf("%s, %d x %d\n", window->description().c_str(), w, h);

    measure(scene.c_str(), *world, *renderer, w, h, 120);
    if (!pngDir.empty()) {
        char line[128];
        std::snprintf(line, sizeof line, "frame -- ms  draws %d  renderers %d", renderer->stats().drawCalls, renderer->stats().renderers);
        renderer->drawOverlay(line, w, h);
        platform::writePng(pngDir + "/bench_overlay.png", renderer->readPixels(w, h));
        if (auto* cam = world->mainCamera()) {
            // Flips the grade and draws again without advancing the world, so the picture shows
            // the same moment. The setting is put back before the crowded run is measured.
            cam->postProcessing = !cam->postProcessing;
            renderer->draw(*world, w, h);
            platform::writePng(pngDir + "/bench_grade_toggled.png", renderer->readPixels(w, h));
            cam->postProcessing = !cam->postProcessing;
        }
    }

    // Crowd the scene with copies of its small models (roots with renderers
    // below them), not of screen-filling ground, until 500 renderers draw.
    std::vector<eng::SceneObject*> models;
    for (auto& root : world->roots()) {
        const bool hasOwn = root->getComponent<eng::Renderer>() != nullptr;
        if (!hasOwn && root->getComponentInChildren<eng::Renderer>()) models.push_back(root.get());
    }
    size_t count = world->liveComponentsOf<eng::Renderer>().size();
    // Sources were picked before any copy existed, so copies are not copied again. Places run six
    // to a row: k = 7 gives x = 1 * 3 - 7.5 = -4.5 and z = 2 + 1 * 2.5 = 4.5. With no models the
    // loop does not start.
    for (size_t k = 0; count < 500 && !models.empty(); ++k) {
        auto& copy = world->spawn(*models[k % models.size()],
                                  eng::Vec3(static_cast<float>(k % 6) * 3 - 7.5f, 0, 2 + static_cast<float>(k / 6) * 2.5f), eng::Quat(1, 0, 0, 0));
        (void)copy;
        // A zero step passes no game time while the crowd is built. The count is taken afresh
        // since models can hold several renderers each, so the total may end above 500.
        world->frame(0);
        count = world->liveComponentsOf<eng::Renderer>().size();
    }
    world->frame(1.0f / 60);
    measure((scene + " + copies").c_str(), *world, *renderer, w, h, 120);
    if (!pngDir.empty()) platform::writePng(pngDir + "/bench_crowded.png", renderer->readPixels(w, h));
    // Release order matters: the renderer goes while its context still exists, then the window,
    // then SDL. Left to the end of main, both would outlive SDL_Quit.
    renderer.reset();
    window.reset();
    SDL_Quit();
    return 0;
}
