/*
 * Works out a window size with the design's proportions and converts the main camera's viewport to
 * a rectangle measured from the top left, with hit testing and clamping on it.
 */
#include "platform/presentation.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace platform {

namespace {
constexpr float kDesignWidth = 584, kDesignHeight = 1200;
constexpr float kMonitorShare = 0.85f;  // of the monitor's height; the rest is for the title bar and a glance at the desktop
}  // namespace

WindowSize portraitWindowSize(int monitorHeight, int usableWidth, int usableHeight) {
    // A monitor 1440 high gives 1224, and the width follows as 595.7, so 596 x 1224. A size of
    // zero or less means unknown and skips that limit.
    float h = monitorHeight > 0 ? monitorHeight * kMonitorShare : kDesignHeight;
    if (usableHeight > 0) h = std::min(h, usableHeight * 0.95f);
    float w = h * kDesignWidth / kDesignHeight;
    if (usableWidth > 0 && w > usableWidth * 0.95f) {
        w = usableWidth * 0.95f;
        h = w * kDesignHeight / kDesignWidth;
    }
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

// Right and bottom edges are outside, so adjacent rectangles never both claim a point.
bool PixelRect::contains(eng::Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

eng::Vec2 PixelRect::clamp(eng::Vec2 p) const {
    // The far limit is the last pixel; max keeps the bounds in order for an empty rectangle, which
    // std::clamp requires.
    return {std::clamp(p.x, x, x + std::max(0.0f, width - 1)), std::clamp(p.y, y, y + std::max(0.0f, height - 1))};
}

PixelRect pictureRect(eng::World& world) {
    const eng::Screen& s = world.screen();
    const float screenH = static_cast<float>(s.height);
    if (const eng::Camera* cam = world.mainCamera()) {
        const eng::ViewRect r = cam->pixelRect();  // origin bottom left
        // On a 1200 high screen, a view with y = 0 and height 1000 starts 200 from the top.
        return {r.x, screenH - (r.y + r.height), r.width, r.height};
    }
    return {0, 0, static_cast<float>(s.width), screenH};
}

}  // namespace platform
