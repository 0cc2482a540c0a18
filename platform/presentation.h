#pragma once
// How the portrait game sits on a desktop: the size its window opens at, and
// the picture's place in the drawable (the main camera's viewport), which the
// pointer maps through so that a press on a bar is outside the game.
#include "engine/math.h"

namespace eng {
class World;
}

namespace platform {

struct WindowSize {
    int width = 0, height = 0;
};

// The 584 × 1200 picture scaled to about 85 % of the monitor's height, kept
// inside the usable area (panels and docks taken off).
WindowSize portraitWindowSize(int monitorHeight, int usableWidth, int usableHeight);

// Drawable pixels, origin top left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(eng::Vec2 p) const;
    eng::Vec2 clamp(eng::Vec2 p) const;  // the nearest point inside
};

// Where the main camera draws on the world's screen; the whole screen when there is no camera.
PixelRect pictureRect(eng::World& world);

}  // namespace platform
