#pragma once
// The benchmarks' drawing set-up: a hidden portrait window on the system's GL driver, the
// world's screen sized to its drawable, and a renderer on it.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/scene_renderer.h"
#include "platform/sdl/gl_context.h"

namespace bench {

struct HiddenWindow {
    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<platform::SceneRenderer> renderer;

    // False (said on stderr) when no window or renderer could be had.
    bool open(eng::World& world) {
        platform::WindowRequest req;
        req.width = 584;
        req.height = 1200;
        req.hidden = true;
        req.resizable = false;
        std::string error;
        window = platform::GlWindow::open(req, &error);
        if (!window) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return false;
        }
        window->setVsync(false);
        int w = 0, h = 0;
        window->drawableSize(w, h);
        world.screen().width = w;
        world.screen().height = h;
        renderer = std::make_unique<platform::SceneRenderer>();
        return renderer->init(window->es(), world.settings().assetRoots);
    }
};

}  // namespace bench
