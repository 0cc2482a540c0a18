// The game's one executable: a window when there is a display, the headless
// runner otherwise (or with --headless).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"

#ifdef SKY_HAS_PLATFORM
#include "platform/window_app.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), app::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
#ifdef SKY_HAS_PLATFORM
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
                         (std::getenv("SDL_VIDEODRIVER") && std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen");
    if (!options->headless && display) return platform::runWindow(*options);
#endif
    return app::runHeadless(*options);
}
