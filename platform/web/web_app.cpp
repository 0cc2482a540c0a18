#include "platform/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/dump.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/presentation.h"
#include "platform/scene_renderer.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_input.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// clang-format off
EM_JS(char*, webQueryString, (), {
    return allocateUTF8(location.search || "");
});
EM_JS(int, webStoreFailed, (), {
    return Module.storeError ? 1 : 0;
});
EM_JS(void, webPersist, (), {
    // One IndexedDB transaction carries every changed file, so a reload in the middle keeps the
    // store as it was before or as it is now; a second request waits for the first.
    if (Module.persisting) { Module.persistAgain = true; return; }
    Module.persisting = true;
    FS.syncfs(false, function(err) {
        Module.persisting = false;
        if (err) { Module.storeError = String(err); console.error("storage: the browser refused the save: " + err); }
        if (Module.persistAgain) { Module.persistAgain = false; _webPersistAgain(); }
    });
});
// clang-format on

struct WebGame {
    Launch launch;
    bool fixedStep = false;
    int framesPerDraw = 1;
    std::unique_ptr<eng::World> world;
    std::shared_ptr<WebInput> input;
    std::unique_ptr<SceneRenderer> renderer;
    Mixer mixer;
    std::unique_ptr<WebAudio> audio;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    Clock::time_point last;
    bool hidden = false;
    int appliedW = 0, appliedH = 0;
    double cssW = 1, cssH = 1;
    std::string notice;
    eng::Storage::Access noticeFor = eng::Storage::Access::Unchecked;
    bool storeFailed = false;
    long long storeSignature = 0;
    long frame = 0;
    std::vector<float> frameMs;     // each drawn frame's work: the figures the page reports (room made once)
    std::vector<float> intervalMs;  // from one animation frame to the next: what the player sees
    Clock::time_point lastStart;
    std::string dump;            // the last state handed to the page's script
};

WebGame* game = nullptr;

const char* savingNotice(eng::Storage::Access access) {
    switch (access) {
        case eng::Storage::Access::Busy: return "Already running with this data: progress is not saved";
        case eng::Storage::Access::Unwritable: return "Progress cannot be saved (the log says why)";
        case eng::Storage::Access::Lost: return "The data folder changed under the game: progress is not saved (the log says why)";
        default: return "";
    }
}

// The data folder and its folders change time whenever a file in them is made, renamed or removed,
// which every durable write does: when the sum moves, something was written.
long long storeSignature() {
    long long sig = 0;
    for (const char* dir : {"/data", "/data/cloud", "/data/replays"}) {
        struct stat st {};
        if (::stat(dir, &st) == 0) sig += st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    return sig;
}

void present(WebGame& g) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    if (w != g.appliedW || h != g.appliedH) {
        emscripten_set_canvas_element_size("#canvas", w, h);
        eng::logInfo("page: drawing " + std::to_string(w) + " x " + std::to_string(h) + " pixels in a canvas of " +
                     std::to_string(static_cast<int>(cssW)) + " x " + std::to_string(static_cast<int>(cssH)) + " CSS pixels");
    }
    eng::Screen& s = g.world->screen();
    s.width = g.appliedW = w;
    s.height = g.appliedH = h;
    g.cssW = cssW;
    g.cssH = cssH;
    g.input->setSizes(cssW, cssH, w, h);
    g.input->setPicture(pictureRect(*g.world));
}

void draw(WebGame& g) {
    const int w = g.world->screen().width, h = g.world->screen().height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    g.renderer->draw(*g.world, w, h);
    if (!g.notice.empty()) g.renderer->drawOverlay(g.notice, w, h);
}

void persistIfChanged(WebGame& g) {
    if (g.frame % 15 != 0) return;  // four looks a second at a handful of files
    const long long sig = storeSignature();
    if (sig == g.storeSignature) return;
    g.storeSignature = sig;
    webPersist();
}

void step(void*) {
    WebGame& g = *game;
    if (g.hidden) return;
    const auto start = Clock::now();
    if (g.frame > 0 && g.intervalMs.size() < g.intervalMs.capacity())
        g.intervalMs.push_back(std::chrono::duration<float, std::milli>(start - g.lastStart).count());
    g.lastStart = start;
    present(g);
    const int steps = g.framesPerDraw;
    for (int i = 0; i < steps; ++i) {
        float dt = g.launch.dt;
        if (!g.fixedStep) dt = std::min(std::chrono::duration<float>(start - g.last).count(), 0.1f);
        g.world->frame(dt);
        present(g);
    }
    g.last = start;
    ++g.frame;
    persistIfChanged(g);
    eng::Storage::Access access = g.world->storage().access();
    if (!g.storeFailed && webStoreFailed()) {
        g.storeFailed = true;
        eng::logError("storage: the browser keeps no data for this page (private browsing or a full quota): progress is not saved");
    }
    if (g.storeFailed) access = eng::Storage::Access::Unwritable;
    if (access != g.noticeFor) {
        g.noticeFor = access;
        g.notice = savingNotice(access);
    }
    g.mixer.sync(*g.world);
    if (g.audio) g.audio->pump();
    draw(g);
    glFinish();  // the frame's figure includes the drawing, as on the desktop
    if (g.frame == 1) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    if (g.frameMs.size() < g.frameMs.capacity()) g.frameMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    WebGame& g = *game;
    const bool hidden = e->hidden != 0;
    if (hidden == g.hidden) return EM_FALSE;
    g.hidden = hidden;
    eng::logInfo(hidden ? "page: hidden, the game waits" : "page: shown, the game goes on");
    if (g.audio) g.audio->setPaused(hidden);
    if (hidden) webPersist();  // the page may be closed from here
    g.last = g.lastStart = Clock::now();
    return EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    using K = eng::InputEvent::Kind;
    const K kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? K::PointerDown : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? K::PointerMove : K::PointerUp;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) game->input->touch(kind, t.identifier, static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    using K = eng::InputEvent::Kind;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    const K kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? K::PointerDown : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? K::PointerMove : K::PointerUp;
    game->input->mouse(kind, static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_TRUE;
    return game->input->key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    eng::logError("page: the WebGL context was lost; reload the page");
    return EM_FALSE;
}

}  // namespace

std::map<std::string, std::string> urlParameters() {
    char* raw = webQueryString();
    std::string q = raw;
    std::free(raw);
    auto decode = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') out += ' ';
            else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                     std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else out += s[i];
        }
        return out;
    };
    std::map<std::string, std::string> params;
    if (!q.empty() && q[0] == '?') q.erase(0, 1);
    size_t start = 0;
    while (start < q.size()) {
        size_t end = q.find('&', start);
        if (end == std::string::npos) end = q.size();
        const std::string pair = q.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (!pair.empty()) params[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return params;
}

int runWeb(const Launch& launch, bool fixedStep, int framesPerDraw) {
    auto g = std::make_unique<WebGame>();
    g->launch = launch;
    g->fixedStep = fixedStep;
    g->framesPerDraw = std::max(1, framesPerDraw);
    g->frameMs.reserve(60 * 60 * 30);  // half an hour of frames
    g->intervalMs.reserve(60 * 60 * 30);
    g->world = launch.makeWorld();
    eng::World& world = *g->world;
    g->noticeFor = world.storage().open().access;
    g->notice = savingNotice(g->noticeFor);
    if (!launch.attachInput(world)) return 2;
    g->input = std::make_shared<WebInput>();
    if (auto pilot = world.inputSource()) {
        g->input->setKeysOnly(true);
        world.setInputSource(std::make_shared<PilotAndKeys>(pilot, g->input));
    } else {
        world.setInputSource(g->input);
    }
    const std::string scene = launch.startScene(world);
    if (scene.empty()) return 2;

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;  // the desktop draws without multisampling too
    attrs.preserveDrawingBuffer = EM_FALSE;  // a copy a frame otherwise; the compositor keeps what screenshots need
    g->gl = emscripten_webgl_create_context("#canvas", &attrs);
    if (g->gl <= 0) {
        eng::logError("page: no WebGL 2 context");
        return 1;
    }
    emscripten_webgl_make_context_current(g->gl);
    g->renderer = std::make_unique<SceneRenderer>();
    if (!g->renderer->init(true, world.settings().assetRoots)) return 1;
    g->audio = std::make_unique<WebAudio>(g->mixer);
    game = g.release();
    present(*game);
    if (!game->world->loadSceneNow(scene)) return 2;
    present(*game);
    game->storeSignature = storeSignature();

    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE,
                                             reinterpret_cast<em_webgl_context_callback>(onContextLost));
    game->last = Clock::now();
    EM_ASM(if (Module.onGameStarted) Module.onGameStarted(););
    emscripten_set_main_loop_arg(step, nullptr, 0, 0);
    return 0;
}

}  // namespace platform

// ---- what the page's script may ask (the browser test reads state here; input goes through real events)
extern "C" {

EMSCRIPTEN_KEEPALIVE void webPersistAgain() { platform::webPersist(); }

EMSCRIPTEN_KEEPALIVE void webBack() {
    if (platform::game) platform::game->input->back();
}

// The scene playing, for the page's own buttons.
EMSCRIPTEN_KEEPALIVE const char* webScene() { return platform::game ? platform::game->world->activeSceneName().c_str() : ""; }

// Every object and engine state as JSON, as the desktop's --dump writes it.
EMSCRIPTEN_KEEPALIVE const char* webDump() {
    if (!platform::game) return "{}";
    platform::game->dump = eng::dumpWorld(*platform::game->world).dump();
    return platform::game->dump.c_str();
}

// Where the player sees a named object, in CSS pixels of the canvas: "[x, y]", or "null" when there is
// no such object or camera. The browser test taps there with real touch events.
EMSCRIPTEN_KEEPALIVE const char* webScreenPoint(const char* name) {
    static std::string out;
    out = "null";
    if (!platform::game) return out.c_str();
    platform::WebGame& g = *platform::game;
    eng::SceneObject* o = g.world->find(name);
    eng::Camera* camera = g.world->mainCamera();
    if (!o || !camera) return out.c_str();
    const eng::Vec3 p = camera->worldToScreenPoint(o->transform().position());
    const double toCss = g.cssW / std::max(1, g.world->screen().width);
    char buf[80];
    std::snprintf(buf, sizeof buf, "[%.2f, %.2f]", p.x * toCss, p.y * toCss);
    out = buf;
    return out.c_str();
}

namespace {
void meanAndP95(std::vector<float> ms, double& mean, float& p95) {
    mean = 0;
    p95 = 0;
    if (ms.empty()) return;
    for (float v : ms) mean += v;
    mean /= ms.size();
    std::sort(ms.begin(), ms.end());
    p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))];
}
}  // namespace

// Frame figures so far: the count, mean and p95 in ms of each frame's work (the world's frame, the draw and a
// glFinish) and of the time from one animation frame to the next, and the wasm heap in bytes.
EMSCRIPTEN_KEEPALIVE const char* webFrameFigures() {
    static std::string out;
    if (!platform::game) return "{}";
    double workMean = 0, gapMean = 0;
    float workP95 = 0, gapP95 = 0;
    meanAndP95(platform::game->frameMs, workMean, workP95);
    meanAndP95(platform::game->intervalMs, gapMean, gapP95);
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\": %zu, \"mean_ms\": %.3f, \"p95_ms\": %.3f, \"interval_mean_ms\": %.3f, \"interval_p95_ms\": %.3f, "
                  "\"heap_bytes\": %zu}",
                  platform::game->frameMs.size(), workMean, workP95, gapMean, gapP95, static_cast<size_t>(EM_ASM_INT(return HEAP8.length;)));
    out = buf;
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE void webResetFrameFigures() {
    if (!platform::game) return;
    platform::game->frameMs.clear();
    platform::game->intervalMs.clear();
}

}
