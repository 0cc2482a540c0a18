// The launch from the map into stage 1, drawn in a hidden window by the software
// renderer in real time: how long the screen stays black, when the loading card
// shows, and what the frame that loads the stage costs. Prints figures; judges nothing.
//   launch_bench [--scene A_STAGE_N] [--no-card]
// --no-card switches the card off, as the launch was before it.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/headless.h"
#include "effects/fade.h"
#include "engine/engine.h"
#include "lobby/loading_card.h"
#include "lobby/next_scene.h"
#include "bench/hidden_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Returns the first T in the order of the walk, passing over templates, or null when there is
// none. The walk itself does not stop early; once found is set, the remaining objects are just
// skipped.
template <class T>
T* firstOf(eng::World& w) {
    T* found = nullptr;
    w.forEachObject([&](eng::SceneObject& o) {
        if (!found && !o.isTemplate())
            if (T* c = o.getComponent<T>()) found = c;
    });
    return found;
}

eng::InputEvent pointer(eng::InputEvent::Kind kind, eng::Vec2 at) {
    eng::InputEvent e;
    e.kind = kind;
    e.position = at;
    return e;
}

}  // namespace

// Returns 2 for bad arguments, 1 when the set-up fails or the stage is not reached, and 0 once the
// figures are printed.
int main(int argc, char** argv) {
    std::string scene = "A_STAGE_1";
    bool card = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A --scene with no name after it fails this test and falls through to the usage message.
        if (a == "--scene" && i + 1 < argc) scene = argv[++i];
        else if (a == "--no-card") card = false;
        else {
            std::fprintf(stderr, "usage: launch_bench [--scene A_STAGE_N] [--no-card]\n");
            return 2;
        }
    }
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of one
    // thread.
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    // The last argument 0 leaves a value already set by the caller in place. These must come
    // before SDL_Init and the GL context, which pick their drivers from them.
    setenv("LP_NUM_THREADS", cores.c_str(), 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    app::Options options;
    options.dataDir = "/tmp/launch_bench_data";
    // The folder is emptied so that progress saved by an earlier run cannot change this launch.
    std::filesystem::remove_all(options.dataDir);
    std::filesystem::create_directories(options.dataDir);
    // The save is written before the world is made. The temporary stream closes at the end of this
    // statement, so the text is on file by then.
    std::ofstream(options.dataDir + "/save") << R"({"LANGUAGE":1,"PP_NUMBER":1,"MINI_PP_NUMBER":1})";
    auto world = app::makeWorld(options);
    auto taps = std::make_shared<eng::ScriptedInput>();
    // The world and this function share the one input object, which is why taps added further down
    // still reach the world.
    world->setInputSource(taps);
    bench::HiddenWindow shown;
    if (!shown.open(*world)) return 1;
    auto& window = shown.window;
    auto& renderer = shown.renderer;
    const int w = world->screen().width, h = world->screen().height;
    if (!world->loadSceneNow("LOBBY")) return 1;
    NEXT_SCENE* next = firstOf<NEXT_SCENE>(*world);
    if (!next) return 1;
    next->Stage_Scene = scene;
    if (!card)
        if (FADE* black = next->BLACK_SCREEN ? next->BLACK_SCREEN->getComponent<FADE>() : nullptr) black->LOADING_SEE = false;
    // The launch button on the map, once the camera has gone there (pixels of 584 x 1200).
    const eng::Vec2 toMap{470, 1140}, launch{458, 1140};
    // Each tap is a press and a later release at the same point. The positions hold only for the
    // window size that HiddenWindow asks for, so a change there means new points here.
    taps->add(30, pointer(eng::InputEvent::Kind::PointerDown, toMap));
    taps->add(32, pointer(eng::InputEvent::Kind::PointerUp, toMap));
    taps->add(150, pointer(eng::InputEvent::Kind::PointerDown, launch));
    taps->add(152, pointer(eng::InputEvent::Kind::PointerUp, launch));

    const auto start = Clock::now();
    auto last = start;
    // -1 means not seen yet; the measured times are never negative, so the tests for < 0 record
    // just the first sighting.
    double blackAt = -1, cardAt = -1, stageAt = -1, loadFrameMs = 0, firstStageDrawMs = 0, longestBlackMs = 0;
    for (int f = 0; f < 1200 && stageAt < 0; ++f) {
        const auto a = Clock::now();
        // Each step is the real time since the previous frame began, so a 50 ms frame makes the
        // next one advance by 0.05 s. The first frame has no predecessor and takes 1/60 s.
        const float dt = f == 0 ? 1.0f / 60 : static_cast<float>(std::chrono::duration<double>(a - last).count());
        last = a;
        // Read before frame(), since the scene can change inside it; comparing with the name
        // afterwards singles out the frame that loads the stage.
        const bool inLobby = world->activeSceneName() == "LOBBY";
        world->frame(dt);
        const auto framed = Clock::now();
        renderer->draw(*world, w, h);
        // Waits until the drawing is complete, so b includes the rendering and not just the
        // issuing of commands.
        glFinish();
        const auto b = Clock::now();
        const double now = msBetween(start, b);
        if (inLobby && world->activeSceneName() != "LOBBY") loadFrameMs = msBetween(a, framed);
        if (world->activeSceneName() == "LOBBY") {
            // next was found in the lobby, so it is followed only while the lobby is the active
            // scene.
            const FADE* black = next->BLACK_SCREEN ? next->BLACK_SCREEN->getComponent<FADE>() : nullptr;
            // Black counts from the first frame drawn with the screen active and its alpha at 1;
            // the fade leading up to it is left out.
            if (blackAt < 0 && black && next->BLACK_SCREEN->activeInHierarchy() && black->color.a >= 1) blackAt = now;
            const LOADING_CARD* c = firstOf<LOADING_CARD>(*world);
            if (cardAt < 0 && c && c->object().activeInHierarchy() && c->showing()) cardAt = now;
        } else {
            stageAt = now;
            firstStageDrawMs = msBetween(framed, b);
        }
        // This runs after blackAt may have been set, so it takes in the first black frame, the
        // loading frame and the stage's first draw.
        if (blackAt >= 0) longestBlackMs = std::max(longestBlackMs, msBetween(a, b));
    }
    std::printf("%s, %d x %d, LP_NUM_THREADS=%s\n", window->description().c_str(), w, h, getenv("LP_NUM_THREADS"));
    std::printf("launch of %s, loading card %s\n", scene.c_str(), card ? "on" : "off");
    if (blackAt < 0 || stageAt < 0) {
        std::printf("the launch never reached the stage\n");
        return 1;
    }
    std::printf("full black from the lobby to the stage's first frame: %.0f ms\n", stageAt - blackAt);
    if (cardAt >= 0) std::printf("the card showed %.0f ms into the black\n", cardAt - blackAt);
    else std::printf("no card showed\n");
    std::printf("the frame that loads the stage: %.1f ms; the stage's first draw: %.1f ms\n", loadFrameMs, firstStageDrawMs);
    std::printf("longest frame during the black: %.1f ms\n", longestBlackMs);
    // The renderer goes before the window whose GL context it uses, and both before SDL_Quit. Left
    // to their destructors, they would be released after SDL had shut down.
    renderer.reset();
    window.reset();
    world.reset();
    SDL_Quit();
    return 0;
}
