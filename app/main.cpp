// The game's one executable: a window when there is a display, the headless
// runner otherwise (or with --headless).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"

#ifdef SKY_HAS_PLATFORM
#include "app/launch.h"
#include "platform/sdl/window_app.h"
#endif

namespace {

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// A display SDL can open: X11, Wayland, or a video driver named outright.
bool haveDisplay() { return env("DISPLAY") || env("WAYLAND_DISPLAY") || env("SDL_VIDEODRIVER"); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    const bool display = haveDisplay();
    if (!options->screenshot.empty()) {
#ifdef SKY_HAS_PLATFORM
        // A picture needs no screen: without one (or with --headless) it is drawn offscreen.
        if (options->headless || !display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return platform::runScreenshot(app::platformLaunch(*options));
#else
        std::fprintf(stderr, "aerowake: --screenshot needs the build with the window (SDL2 and OpenGL)\n");
        return 2;
#endif
    }
#ifdef SKY_HAS_PLATFORM
    if (!options->headless && display) return platform::runWindow(app::platformLaunch(*options));
#endif
#ifdef SKY_HAS_PLATFORM
    const char* why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
#else
    const char* why = display ? "this build has no window (made without SDL2 and OpenGL)" : "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
#endif
    if (!options->headless)
        std::fprintf(stderr, "aerowake: %s, so running headless for %ld frames%s; %s\n", why,
                     options->frames < 0 ? 600L : options->frames, options->autoplay ? " with the autopilot" : " with nobody flying",
                     options->autoplay ? "run it where there is a display to watch"
                                       : "add --autoplay to let the autopilot fly, or run it where there is a display");
    return app::runHeadless(*options);
}
