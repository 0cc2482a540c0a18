#include "platform/sdl/window_app.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fstream>

#include "engine/dump.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/sdl/desktop_x11.h"
#include "platform/sdl/front_request.h"
#include "platform/sdl/gl_context.h"
#include "platform/presentation.h"
#include "platform/scene_renderer.h"
#include "platform/sdl/sdl_input.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleFrames = 3;  // frames a screenshot draws before it reads the picture
constexpr std::chrono::seconds kFlashTime{5};  // how long a passing word over the game stays

const char* orientationHint(eng::Orientation o) {
    switch (o) {
        case eng::Orientation::Portrait: return "Portrait PortraitUpsideDown";
        case eng::Orientation::Landscape: return "LandscapeLeft LandscapeRight";
        case eng::Orientation::Auto: break;
    }
    return "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight";
}

WindowSize openingSize() {
    SDL_Rect bounds{0, 0, 0, 0}, usable{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    SDL_GetDisplayUsableBounds(0, &usable);
    return portraitWindowSize(bounds.h, usable.w, usable.h);
}

// The input the options ask for, with the player's keys beside a script or the autopilot.
std::shared_ptr<SdlInput> attachPlayer(eng::World& world) {
    auto player = std::make_shared<SdlInput>();
    if (auto scripted = world.inputSource()) {
        player->setKeysOnly(true);
        world.setInputSource(std::make_shared<MergedInput>(scripted, player));
    } else {
        world.setInputSource(player);
    }
    return player;
}

// What the player is told over the game while progress is not saved, with the folder and the reason (a desktop
// player sees no log); empty while it is saved.
std::string savingNotice(const eng::Storage& storage, eng::Storage::Access access) {
    std::string folder = storage.directory().string();  // built in place: GCC 12 misreads "'" + string&& as an overlapping copy
    folder.insert(folder.begin(), '\'');
    folder.push_back('\'');
    switch (access) {
        case eng::Storage::Access::Busy: return "Already running with the data in " + folder + ": progress is not saved";
        case eng::Storage::Access::Unwritable: return "Progress cannot be saved: " + storage.refusal();
        case eng::Storage::Access::Lost:
            return "The data folder " + folder + " changed under the game (its .lock file was removed or replaced): "
                   "progress is kept in memory but not saved";
        default: return "";
    }
}

}  // namespace

GameWindow::GameWindow(const Launch& options) : options_(options) {}

std::unique_ptr<GameWindow> GameWindow::open(const Launch& options, int* exitCode) {
    std::unique_ptr<GameWindow> g(new GameWindow(options));
    const bool shooting = !options.screenshot.empty();
    // A refused replay (makeWorld gives none) leaves everything as it was: nothing is made in the data directory.
    *exitCode = 2;
    g->world_ = options.makeWorld();
    if (!g->world_) return nullptr;
    eng::World& world = *g->world_;
    // The player keeps playing, but is told at once that nothing of this run will be kept.
    g->noticeFor_ = world.storage().open().access;
    if (g->noticeFor_ == eng::Storage::Access::Busy && !shooting) {
        // A second window over the first could never save: the first one is asked to the front instead.
        const std::string folder = world.storage().directory().string();
        if (askToComeToFront(world.storage().directory()))
            std::fprintf(stderr, "aerowake: the game is already running with the data in '%s': its window was asked to come to the front, and this copy ends (give it another --data-dir to run both)\n", folder.c_str());
        else
            std::fprintf(stderr, "aerowake: the game is already running with the data in '%s', so this copy would not save and ends (close the other one, or give this one another --data-dir)\n", folder.c_str());
        *exitCode = kExitDataBusy;
        return nullptr;
    }
    g->notice_ = savingNotice(world.storage(), g->noticeFor_);
    *exitCode = 2;
    if (!options.attachInput(world)) return nullptr;
    // A script's gamepad is played on a virtual pad, so it takes the real pad's way in.
    if (options.scriptedInput && world.inputSource())
        world.setInputSource(std::make_shared<VirtualPad>(world.inputSource()));
    g->input_ = attachPlayer(world);
    const std::string scene = options.startScene(world);
    if (scene.empty()) return nullptr;

    *exitCode = 1;
    WindowRequest req;
    if (options.windowWidth > 0) {
        req.width = options.windowWidth;
        req.height = options.windowHeight;
        req.hidden = shooting;
        req.resizable = !shooting;
    } else if (shooting) {
        req.width = world.screen().width;
        req.height = world.screen().height;
        req.hidden = true;
        req.resizable = false;
    } else {
        const WindowSize size = openingSize();
        req.width = size.width;
        req.height = size.height;
    }
    std::string error;
    g->window_ = GlWindow::open(req, &error);
    if (!g->window_) return nullptr;
    g->renderer_ = std::make_unique<SceneRenderer>();
    if (!g->renderer_->init(g->window_->es(), world.settings().assetRoots)) return nullptr;
    if (!shooting) {
        if (g->noticeFor_ == eng::Storage::Access::Ready) g->front_ = std::make_unique<FrontRequests>(world.storage().directory());
        g->device_ = std::make_unique<AudioDevice>(g->mixer_);
        g->setFullScreen(world.preferences().getInt(kFullScreenKey, 0) == 1);
    }
    g->window_->setVsync(!shooting);
    // The scene's display set-up reads the real proportions, so the screen is the drawable before it loads.
    g->presentReal();
    *exitCode = 2;
    if (!world.loadSceneNow(scene)) return nullptr;
    g->presentReal();
    *exitCode = 0;
    g->last_ = Clock::now();
    return g;
}

GameWindow::~GameWindow() {
    front_.reset();
    if (world_ && options_.closing) options_.closing(*world_);
    device_.reset();
    // GL objects go before the context that owns them.
    renderer_.reset();
    window_.reset();
}

void GameWindow::setFullScreen(bool on) {
    SDL_Window* w = window_->window();
    if (on && !fullScreenIsHonoured(w)) {
        if (!filling_) fillScreen();
    } else {
        if (filling_) leaveFill();
        if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            eng::logWarning(std::string("window: full screen refused: ") + SDL_GetError());
            return;
        }
    }
    if (fullScreen_ == on) return;
    fullScreen_ = on;
    world_->preferences().setInt(kFullScreenKey, on ? 1 : 0);
}

// Without a window manager to take it, a full-screen request would leave SDL sizing the picture for the screen in
// a window that keeps its size: the window itself is made borderless and as big as the screen instead.
void GameWindow::fillScreen() {
    SDL_Window* w = window_->window();
    SDL_GetWindowPosition(w, &windowedX_, &windowedY_);
    SDL_GetWindowSize(w, &windowedW_, &windowedH_);
    SDL_Rect screen{0, 0, 0, 0};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
    if (SDL_GetDisplayUsableBounds(display, &screen) != 0 || screen.w <= 0 || screen.h <= 0) SDL_GetDisplayBounds(display, &screen);
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, screen.x, screen.y);
    SDL_SetWindowSize(w, screen.w, screen.h);
    filling_ = true;
    eng::logWarning("window: no window manager here takes full screen, so the window fills the screen without borders instead (" +
                    std::to_string(screen.w) + " x " + std::to_string(screen.h) + ")");
    flash_ = "No window manager for full screen here: the window fills the screen instead";
    flashUntil_ = Clock::now() + kFlashTime;
}

void GameWindow::leaveFill() {
    SDL_Window* w = window_->window();
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowSize(w, windowedW_, windowedH_);
    SDL_SetWindowPosition(w, windowedX_, windowedY_);
    filling_ = false;
    flashUntil_ = {};
}

void GameWindow::comeToFront() {
    SDL_Window* w = window_->window();
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w);
    SDL_ShowWindow(w);
    SDL_RaiseWindow(w);
    eng::logInfo("window: the game was started again with the same data: this window was brought to the front instead");
}

void GameWindow::present(int windowW, int windowH, int drawableW, int drawableH) {
    eng::Screen& s = world_->screen();
    if (const std::optional<bool> asked = s.windowFullScreenRequest) {  // the options screen's switch
        s.windowFullScreenRequest.reset();
        setFullScreen(*asked);
        // A refusal leaves the window as it was: the preference says so too.
        if (world_->preferences().getInt(kFullScreenKey, 0) != (fullScreen_ ? 1 : 0))
            world_->preferences().setInt(kFullScreenKey, fullScreen_ ? 1 : 0);
    }
    // A windowed size the game asks for is honoured; its full-screen request is the portrait
    // presentation, where the drawable decides.
    if (!s.fullScreen && !fullScreen_ && appliedW_ != 0 && (s.width != appliedW_ || s.height != appliedH_)) {
        if (s.width > 0 && s.height > 0) {
            int w = s.width, h = s.height;
            fitToDesktop(w, h);
            SDL_SetWindowSize(window_->window(), w, h);
        } else {
            eng::logError("screen: ignoring a resolution of " + std::to_string(s.width) + " x " + std::to_string(s.height));
        }
    }
    if (drawableW != appliedW_ || drawableH != appliedH_)
        eng::logInfo("window: drawing " + std::to_string(drawableW) + " x " + std::to_string(drawableH) + " pixels in a window of " +
                     std::to_string(windowW) + " x " + std::to_string(windowH));
    s.width = appliedW_ = std::max(1, drawableW);
    s.height = appliedH_ = std::max(1, drawableH);
    input_->setSizes(windowW, windowH, s.width, s.height);
    input_->setPicture(pictureRect(*world_));
}

void GameWindow::presentReal() {
    int ww, wh, dw, dh;
    window_->windowSize(ww, wh);
    window_->drawableSize(dw, dh);
    present(ww, wh, dw, dh);
}

bool GameWindow::windowKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_F3) {
        overlay_ = !overlay_;
        return false;  // the game may read F3 too
    }
    const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    if (sym != SDLK_F11 && !altEnter) return false;
    setFullScreen(!fullScreen_);
    return true;
}

bool GameWindow::step() {
    const auto start = Clock::now();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) open = false;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && windowKey(e.key)) continue;
        input_->handle(e);
    }
    if (!open) return false;
    if (front_ && front_->pending()) comeToFront();

    // Hidden or minimised, nobody sees the game: it waits instead of playing on.
    const bool hidden = (SDL_GetWindowFlags(window_->window()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (hidden != hidden_) {
        hidden_ = hidden;
        eng::logInfo(hidden ? "window: hidden, the game waits" : "window: shown, the game goes on");
        if (device_) device_->setPaused(hidden);
    }
    if (hidden_) {
        SDL_WaitEventTimeout(nullptr, 100);
        last_ = Clock::now();
        return true;
    }

    if (const eng::Orientation o = world_->screen().orientation; o != orientation_) {
        orientation_ = o;
        SDL_SetHint(SDL_HINT_ORIENTATIONS, orientationHint(o));
    }
    presentReal();
    const float dt = std::chrono::duration<float>(start - last_).count();
    last_ = start;
    world_->frame(dt);
    // The save is checked as it is written, off the frame; what that found is told here.
    if (const eng::Storage::Access access = world_->storage().access(); access != noticeFor_) {
        noticeFor_ = access;
        notice_ = savingNotice(world_->storage(), access);
    }
    mixer_.sync(*world_);
    presentReal();
    draw();
    window_->swap();
    pace(start);
    return true;
}

void GameWindow::draw() {
    const auto drawStart = Clock::now();
    const int w = world_->screen().width, h = world_->screen().height;
    renderer_->draw(*world_, w, h);
    if (overlay_) {
        size_t objects = 0;
        world_->forEachObject([&](eng::SceneObject&) { ++objects; });
        char line[160];
        std::snprintf(line, sizeof line, "frame %.2f ms  draw %.2f ms  draws %d  renderers %d  objects %zu", frameMs_, drawMs_,
                      renderer_->stats().drawCalls, renderer_->stats().renderers, objects);
        renderer_->drawOverlay(line, w, h);
    } else if (flashUntil_ != Clock::time_point{} && Clock::now() < flashUntil_) {
        renderer_->drawOverlay(flash_, w, h);
    } else if (!notice_.empty()) {
        renderer_->drawOverlay(notice_, w, h);
    }
    drawMs_ = std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count();
}

// Vsync paces the loop at the display's rate; where it does not block (some drivers,
// offscreen) the loop sleeps to that rate, or to the game's own if it asks for less.
void GameWindow::pace(Clock::time_point start) {
    SDL_DisplayMode mode{};
    int rate = SDL_GetWindowDisplayMode(window_->window(), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const int asked = world_->screen().targetFrameRate;
    if (asked > 0 && asked < 60) rate = std::min(rate, asked);
    const double budget = 1000.0 / rate;
    const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (spent < budget - 1) SDL_Delay(static_cast<Uint32>(budget - spent));
    frameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int GameWindow::screenshot() {
    const long total = std::max(1L, options_.frames < 0 ? 1L : options_.frames);
    const long drawn = std::min<long>(total, kSettleFrames);
    // Drawing is what costs on a software renderer, and nothing drawn carries over from one
    // frame to the next (trails and particles live in the world), so only the end is drawn.
    double lastDrawMs = 0;
    for (long f = 0; f < total; ++f) {
        world_->frame(options_.dt);
        presentReal();
        if (f < total - drawn) continue;
        draw();
        lastDrawMs = drawMs_;
    }
    glFinish();
    const int w = world_->screen().width, h = world_->screen().height;
    if (!writePng(options_.screenshot, renderer_->readPixels(w, h))) {
        std::fprintf(stderr, "aerowake: the screenshot could not be written to '%s'\n", options_.screenshot.c_str());
        return 1;
    }
    std::printf("screenshot: %s after %ld frames (the last %ld drawn); %d draw calls, %d renderers, last draw %.2f ms\n",
                options_.screenshot.c_str(), total, drawn, renderer_->stats().drawCalls, renderer_->stats().renderers, lastDrawMs);
    return 0;
}

namespace {

// Gamepads are optional: without SDL's controller part the game plays on with keys and the pointer.
void startPads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        eng::logWarning(std::string("input: no gamepads (SDL game controllers did not start: ") + SDL_GetError() + ")");
}

// SDL alone falls through its drivers to the offscreen one when DISPLAY or WAYLAND_DISPLAY names a display that is
// not there (a stale one over ssh), and the game would run on in a window nobody sees. So SDL gets only the drivers
// of the displays the environment names, or the driver SDL_VIDEODRIVER names outright.
bool startVideo(const char* what) {
    // The window's class (X11) and application id (Wayland) are the desktop entry's name, so a dock or task bar
    // matches the window to the installed entry and its icon.
    setenv("SDL_VIDEO_X11_WMCLASS", "org.aerowake.Aerowake", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.aerowake.Aerowake", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Aerowake");
    const char* named = std::getenv("SDL_VIDEODRIVER");
    std::string drivers, displays;
    if (!named || !*named) {
        for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
            const char* value = std::getenv(variable);
            if (!value || !*value) continue;
            drivers += std::string(drivers.empty() ? "" : ",") + driver;
            displays += std::string(displays.empty() ? "" : " or ") + variable + "=" + value;
        }
        if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    if (!displays.empty())
        std::fprintf(stderr, "aerowake: %s: the display %s cannot be opened (%s); start the game where that display is running, or unset DISPLAY and WAYLAND_DISPLAY to run it headless\n",
                     what, displays.c_str(), SDL_GetError());
    else
        std::fprintf(stderr, "aerowake: %s: SDL video did not start (%s)\n", what, SDL_GetError());
    return false;
}

}  // namespace

int runWindow(const Launch& options) {
    if (!startVideo("no window")) return 1;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, orientationHint(eng::Orientation::Portrait));
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // A scripted pad plays whether or not the window has the keyboard's focus.
    if (options.scriptedInput) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    startPads();
    int code = 0;
    if (auto game = GameWindow::open(options, &code)) {
        for (long frames = 0; game->step();)
            if (game->simulating() && options.frames > 0 && ++frames >= options.frames) break;
        if (!options.dumpFile.empty()) {
            std::ofstream out(options.dumpFile);
            out << eng::dumpWorld(game->world()).dump(1) << '\n';
            if (!out) {
                eng::logError("--dump: cannot write '" + options.dumpFile + "'");
                code = 2;
            }
        }
    }
    SDL_Quit();
    return code;
}

int runScreenshot(const Launch& options) {
    if (!startVideo("no screenshot")) return 1;
    int code = 0;
    auto game = GameWindow::open(options, &code);
    if (game) code = game->screenshot();
    game.reset();
    SDL_Quit();
    return code;
}

}  // namespace platform
