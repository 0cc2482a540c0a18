/*
 * Runs the game in an SDL window: prepares the world first, then opens the window and its renderer
 * to match, then loops over events, a world step, sound and drawing. The world's screen object is
 * the shared state: the game writes its wishes there, and ScreenSync turns them into window calls
 * and writes back the real drawable size. Input and drawing both read that size, so it is
 * refreshed before the world steps and again before the draw. A screenshot run takes the same path
 * with a hidden window, no audio device and a fixed time step.
 */
#include "platform/window_app.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/headless.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/audio_mixer.h"
#include "platform/gl_context.h"
#include "platform/scene_renderer.h"
#include "platform/sdl_input.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// SDL takes a space-separated list of allowed orientations; Auto leaves the switch and allows all
// four.
const char* orientationHint(eng::Orientation o) {
    switch (o) {
        case eng::Orientation::Portrait: return "Portrait PortraitUpsideDown";
        case eng::Orientation::Landscape: return "LandscapeLeft LandscapeRight";
        case eng::Orientation::Auto: break;
    }
    return "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight";
}

// Keeps the window in step with what the game asks of the screen.
class ScreenSync {
public:
    ScreenSync(GlWindow& w, eng::Screen& s) : window_(w), screen_(s) {}

    // After events: the game's requests first, then the real drawable size.
    void apply() {
        // Each apply() ends by storing the real size on both sides, so a difference here means the
        // game wrote a new one. With 720 x 1280 applied, a write of 1080 x 1920 resizes the
        // window, while a user's drag changes neither side and is simply read below. On the first
        // call appliedW_ is 0 and the window's own size is adopted.
        const bool asked = screen_.width != appliedW_ || screen_.height != appliedH_;
        if (asked && appliedW_ != 0) resizeTo(screen_.width, screen_.height);
        if (screen_.fullScreen != fullScreen_) {
            fullScreen_ = screen_.fullScreen;
            SDL_SetWindowFullscreen(window_.window(), fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (screen_.orientation != orientation_) {
            orientation_ = screen_.orientation;
            SDL_SetHint(SDL_HINT_ORIENTATIONS, orientationHint(orientation_));
            int w, h;
            // A 1280 x 720 window asked for Portrait becomes 720 x 1280; one already upright, or
            // square, keeps its size.
            window_.windowSize(w, h);
            // On a desktop the window itself turns.
            if ((orientation_ == eng::Orientation::Portrait && w > h) || (orientation_ == eng::Orientation::Landscape && h > w))
                SDL_SetWindowSize(window_.window(), h, w);
        }
        int dw, dh;
        window_.drawableSize(dw, dh);
        // At least 1, so a drawable of zero size never brings back the 0 that marks the first
        // call.
        screen_.width = appliedW_ = std::max(1, dw);
        screen_.height = appliedH_ = std::max(1, dh);
    }

private:
    void resizeTo(int w, int h) {
        // The refused size is overwritten with the real one at the end of apply(), so it is logged
        // once and not on each pass.
        if (w <= 0 || h <= 0) {
            eng::logError("screen: ignoring a resolution of " + std::to_string(w) + " x " + std::to_string(h));
            return;
        }
        fitToDesktop(w, h);
        SDL_SetWindowSize(window_.window(), w, h);
    }

    // Both are borrowed: apply() must not run once the window is closed.
    GlWindow& window_;
    eng::Screen& screen_;
    int appliedW_ = 0, appliedH_ = 0;
    bool fullScreen_ = false;
    eng::Orientation orientation_ = eng::Orientation::Auto;
};

}  // namespace

// Exit code 2 means the input or the scene failed, 1 the window, the renderer or the screenshot.
// Without SDL video the headless run decides the code.
int runWindow(const app::Options& options) {
    const bool shooting = !options.screenshot.empty();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        eng::logError(std::string("window: SDL did not start: ") + SDL_GetError() + "; running headless");
        return app::runHeadless(options);
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, orientationHint(eng::Orientation::Portrait));
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");

    auto world = app::makeWorld(options);
    if (!app::attachInput(*world, options)) {
        SDL_Quit();
        return 2;
    }
    // Read before the SDL input is installed, which would make this true for live play too.
    const bool scripted = static_cast<bool>(world->inputSource());
    auto input = std::make_shared<SdlInput>();
    if (!scripted) world->setInputSource(input);
    const std::string scene = options.scene.empty() ? app::bootScene(*world) : options.scene;
    if (!world->loadSceneNow(scene)) {
        SDL_Quit();
        return 2;
    }

    std::string error;
    WindowRequest req;
    // Read after the scene has loaded, so a size set during loading reaches the window request.
    req.width = world->screen().width;
    req.height = world->screen().height;
    req.hidden = shooting;
    auto window = GlWindow::open(req, &error);
    if (!window) {
        SDL_Quit();
        return 1;
    }
    auto rendererOwner = std::make_unique<SceneRenderer>();
    SceneRenderer& renderer = *rendererOwner;
    // GL objects go before the context that owns them.
    auto closeWindow = [&] {
        rendererOwner.reset();
        window.reset();
    };
    if (!renderer.init(window->es(), world->settings().assetRoots)) {
        closeWindow();
        SDL_Quit();
        return 1;
    }
    Mixer mixer;
    // Declared after the mixer it is built on, so it is destroyed before it.
    std::unique_ptr<AudioDevice> device;
    if (!shooting) device = std::make_unique<AudioDevice>(mixer);

    ScreenSync screen(*window, world->screen());
    window->setVsync(!shooting);
    screen.apply();

    bool overlay = false, running = true;
    long frames = 0;
    // A screenshot needs at least one frame, so -1 and 0 both become 1. Otherwise zero or less
    // means no limit.
    const long wanted = shooting ? std::max(1L, options.frames < 0 ? 1L : options.frames) : options.frames;
    double frameMs = 0, drawMs = 0;
    auto last = Clock::now();
    while (running) {
        const auto start = Clock::now();
        int ww, wh;
        window->windowSize(ww, wh);
        input->setSizes(ww, wh, world->screen().width, world->screen().height);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) overlay = !overlay;
            // With scripted input, window events still quit and toggle the overlay but do not
            // reach the game.
            if (!scripted) input->handle(e);
        }
        if (!running) break;
        screen.apply();

        // Measured from start to start, so it includes the last pass's swap and sleep. The fixed
        // step keeps a screenshot's timing independent of the machine's speed.
        const float dt = shooting ? options.dt : std::chrono::duration<float>(start - last).count();
        last = start;
        world->frame(dt);
        mixer.sync(*world);

        const auto drawStart = Clock::now();
        // The step may have changed the resolution, full screen or orientation; the draw needs the
        // size that resulted.
        screen.apply();
        renderer.draw(*world, world->screen().width, world->screen().height);
        if (overlay) {
            size_t objects = 0;
            world->forEachObject([&](eng::SceneObject&) { ++objects; });
            char line[160];
            // Both times come from the previous pass, as this one is not finished; the draw counts
            // are from the draw just made.
            std::snprintf(line, sizeof line, "frame %.2f ms  draw %.2f ms  draws %d  renderers %d  objects %zu", frameMs, drawMs,
                          renderer.stats().drawCalls, renderer.stats().renderers, objects);
            renderer.drawOverlay(line, world->screen().width, world->screen().height);
        }
        drawMs = std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count();
        ++frames;
        if (shooting && frames >= wanted) {
            // The pixels are read before any swap, since the back buffer's contents are undefined
            // after one.
            glFinish();
            const bool ok = writePng(options.screenshot, renderer.readPixels(world->screen().width, world->screen().height));
            std::printf("screenshot: %s after %ld frames; %d draw calls, %d renderers, last draw %.2f ms\n", options.screenshot.c_str(),
                        frames, renderer.stats().drawCalls, renderer.stats().renderers, drawMs);
            closeWindow();
            SDL_Quit();
            return ok ? 0 : 1;
        }
        window->swap();
        if (!shooting && wanted > 0 && frames >= wanted) break;
        // Where vsync does not pace (or the game asks for less) the loop sleeps to the game's rate.
        const int target = world->screen().targetFrameRate > 0 ? world->screen().targetFrameRate : 60;
        {
            const double budget = 1000.0 / target;
            const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // At 60 frames a second the budget is 16.67 ms: after 5.2 ms the loop sleeps 11, after
            // 15.9 it does not sleep. Time spent waiting in swap() counts as spent, so vsync and
            // sleep do not add up.
            if (spent < budget - 1) SDL_Delay(static_cast<Uint32>(budget - spent));
        }
        frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    // Released by hand, as the end of the scope would come only after SDL_Quit.
    device.reset();
    closeWindow();
    SDL_Quit();
    return 0;
}

}  // namespace platform
