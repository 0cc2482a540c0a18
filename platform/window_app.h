#pragma once
// The windowed game: SDL window, OpenGL drawing, sound and touch around the
// world's frame loop.
#include "app/options.h"

namespace platform {

// Returns the process exit code.
int runWindow(const app::Options& options);

}  // namespace platform
