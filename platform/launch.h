#pragma once
// What the executable hands a platform backend at start: how many frames to run and at what step,
// the picture to write, and the calls that build the world the way its command line asked. The
// platform knows nothing of the command line itself.
#include <functional>
#include <memory>
#include <string>

namespace eng {
class World;
}

namespace platform {

struct Launch {
    long frames = -1;           // frames to run, -1 until the player closes the game
    float dt = 1.0f / 60.0f;    // the frame step of a screenshot
    std::string screenshot;     // the PNG to write, empty for none
    // The world with the game's components, its storage and asset roots.
    std::function<std::unique_ptr<eng::World>()> makeWorld;
    // Gives the world the input asked for (autopilot or script); false (logged) when it is bad.
    std::function<bool(eng::World&)> attachInput;
    // The scene to start in; empty (logged) when the name asked for is unknown.
    std::function<std::string(const eng::World&)> startScene;
    // The game without a window, when none can open; returns the exit code.
    std::function<int()> runHeadless;
};

}  // namespace platform
