#pragma once
// The command line's options as a platform backend takes them.
#include "app/headless.h"
#include "app/options.h"
#include "platform/launch.h"

namespace app {

inline platform::Launch platformLaunch(const Options& options) {
    platform::Launch l;
    l.frames = options.frames;
    l.dt = options.dt;
    l.screenshot = options.screenshot;
    l.makeWorld = [options] { return makeWorld(options); };
    l.attachInput = [options](eng::World& world) { return attachInput(world, options); };
    l.startScene = [options](const eng::World& world) { return startScene(world, options); };
    l.runHeadless = [options] { return runHeadless(options); };
    return l;
}

}  // namespace app
