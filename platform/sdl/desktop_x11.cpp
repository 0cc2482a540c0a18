/*
 * Asks the X server what SDL does not report: whether a live window manager accepts full-screen
 * requests, and what size the window really has. Both questions first go through x11Window, which
 * borrows SDL's own display connection and window id, so nothing here opens or closes a display.
 * On another video driver, or built without SKY_HAS_X11, the answers are fixed: true for full
 * screen, false for the size.
 */
#include "platform/sdl/desktop_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef SKY_HAS_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

#ifdef SKY_HAS_X11
namespace {

bool x11Window(SDL_Window* window, Display*& display, ::Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own and refuses the query if it is not filled in.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

// An Xlib error handler receives no user pointer, so it reports through this flag. Xlib's default
// handler would end the process instead.
bool caughtError = false;
int catchError(Display*, XErrorEvent*) {
    caughtError = true;
    return 0;
}

// The window a property of `on` names, or 0.
::Window windowProperty(Display* d, ::Window on, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window out = 0;
    // Xlib returns format 32 items as longs, even where a long has 64 bits, so the cast to
    // ::Window fits. A missing property also counts as Success, but with type 0, which the type
    // test rejects.
    if (XGetWindowProperty(d, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        out = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return out;
}

bool rootSupports(Display* d, ::Window root, Atom wanted) {
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const Atom* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

bool fullScreenIsHonoured(SDL_Window* window) {
    Display* d = nullptr;
    ::Window w = 0;
    if (!x11Window(window, d, w)) return true;
    const ::Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    // A window manager names a window of its own on the root, and that window names itself: a name left on the
    // root by one that has quit points at a window that is gone.
    XSync(d, False);
    // Cleared after the sync, so errors from earlier requests have already gone to the previous
    // handler and are not counted here.
    caughtError = false;
    auto* previous = XSetErrorHandler(catchError);
    const ::Window child = windowProperty(d, root, check);
    const bool running = child != 0 && windowProperty(d, child, check) == child;
    // Flushes out remaining errors while catchError is still installed; restoring the old handler
    // first could let one reach it.
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!running || caughtError) return false;
    return rootSupports(d, root, XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
}

bool serverWindowSize(SDL_Window* window, int& width, int& height) {
    Display* d = nullptr;
    ::Window w = 0;
    if (!x11Window(window, d, w)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

#else

bool fullScreenIsHonoured(SDL_Window*) { return true; }
bool serverWindowSize(SDL_Window*, int&, int&) { return false; }

#endif

}  // namespace platform
