#include "stage/screen_limit.h"

namespace stage {
eng::ViewRect letterboxViewport(float r) {
    eng::ViewRect v;
    if (r > kDesignAspect) {
        v.width = kDesignAspect / r;
        v.x = (1 - v.width) * 0.5f;
    } else {
        v.height = r / kDesignAspect;
        v.y = (1 - v.height) * 0.5f;
    }
    return v;
}
}  // namespace stage

void screen_limit::describe(eng::TypeBuilder<screen_limit>&) {}

void screen_limit::onCreate() {
    eng::World& w = world();
    eng::Screen& screen = w.screen();
    // The proportions are taken before the resolution request, which may truncate them.
    const int width = screen.width, height = screen.height;
    if (width > 0 && height > 0) {
        const double tall = static_cast<double>(height) / width;
        screen.setResolution(stage::kDesignWidth, eng::saturatingCast<int>(stage::kDesignWidth * tall), true);
        const eng::ViewRect viewport = stage::letterboxViewport(static_cast<float>(width) / static_cast<float>(height));
        if (eng::Camera* camera = w.mainCamera())
            camera->viewport = viewport;
        else
            pendingViewport_ = viewport;
        fittedWidth_ = screen.width;
        fittedHeight_ = screen.height;
    }
    w.time().timeScale = 1;
    screen.orientation = eng::Orientation::Portrait;
    screen.targetFrameRate = 60;
    screen.multiTouch = false;
}

void screen_limit::onStart() {
    if (!pendingViewport_) return;
    if (eng::Camera* camera = world().mainCamera()) camera->viewport = *pendingViewport_;
    pendingViewport_.reset();
}

// A window that is resized, turned or moved to a monitor of another density
// hands the game a new drawable size; the letterbox must follow it.
void screen_limit::onFrame() {
    const eng::Screen& screen = world().screen();
    if ((screen.width == fittedWidth_ && screen.height == fittedHeight_) || screen.width <= 0 || screen.height <= 0) return;
    fittedWidth_ = screen.width;
    fittedHeight_ = screen.height;
    if (eng::Camera* camera = world().mainCamera())
        camera->viewport = stage::letterboxViewport(static_cast<float>(screen.width) / static_cast<float>(screen.height));
}
