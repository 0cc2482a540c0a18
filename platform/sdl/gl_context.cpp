/*
 * Opens an SDL window with an OpenGL context and owns both until the GlWindow is destroyed.
 * Opening starts SDL video if needed, then tries desktop GL and after it ES, each with a fresh
 * window, and keeps the first pair that works. The context is current when open returns, so GL
 * calls can follow on the same thread. The desktop fitting is independent of this and only changes
 * the numbers it is given.
 */
#include "platform/sdl/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log.h"

namespace platform {

namespace {

bool videoUp() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

void fitToDesktop(int& width, int& height) {
    SDL_Rect usable;
    // Without usable bounds for the first display, the size stays as it was.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leave room for window decorations.
    const float limitW = usable.w * 0.95f, limitH = usable.h * 0.92f;
    // The 1.0 stops small sizes from being enlarged. For 584 x 1200 on a usable 1920 x 1080, the
    // height limit is 993.6, the scale 0.828 and the result 483 x 993. Both inputs must be above
    // zero, as they divide.
    const float scale = std::min({1.0f, limitW / width, limitH / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

std::unique_ptr<GlWindow> GlWindow::open(const WindowRequest& request, std::string* error) {
    // Writes through error without a test, so callers must pass a real string.
    auto fail = [&](std::string why) -> std::unique_ptr<GlWindow> {
        *error = std::move(why);
        eng::logError("window: " + *error);
        return nullptr;
    };
    if (!videoUp()) return fail(std::string("SDL video did not start: ") + SDL_GetError());

    const int w = request.width, h = request.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (request.resizable) flags |= SDL_WINDOW_RESIZABLE;

    // The constructor is private, which make_unique could not reach.
    std::unique_ptr<GlWindow> out(new GlWindow());
    struct Attempt {
        int profile, major, minor;
        bool es;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    std::string reasons;
    for (const Attempt& a : attempts) {
        // These attributes are global to SDL and influence how the window itself is created. Each
        // attempt therefore resets them, sets its own and makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_Window* win = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!win) {
            reasons += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        if (!ctx) {
            reasons += std::string(a.es ? " ES 3.0: " : " GL 3.3 core: ") + SDL_GetError() + ";";
            SDL_DestroyWindow(win);
            continue;
        }
        out->window_ = win;
        out->context_ = ctx;
        out->es_ = a.es;
        break;
    }
    // The window is stored only together with its context, so null here means both attempts
    // failed, and reasons holds the error of each.
    if (!out->window_) return fail("no OpenGL 3.3 core or ES 3.0 context:" + reasons);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    out->description_ = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    eng::logInfo("window: " + out->description_ + " (video driver " + SDL_GetCurrentVideoDriver() + ")");
    return out;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was made for. Both are null if open gave up.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

// Pixels, where windowSize gives screen coordinates: at a desktop scale of 2, a 584 x 1200 window
// can have a 1168 x 2400 drawable.
void GlWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void GlWindow::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void GlWindow::setVsync(bool on) {
    // Adaptive vsync first; drivers without it fall back to plain.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // The interval applies to the current context, so this window's context must be current.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
