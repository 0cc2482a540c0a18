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

// The exit code when another game holds the data folder (the executable's, too).
inline constexpr int kExitDataBusy = 5;

struct Launch {
    long frames = -1;           // frames to run, -1 until the player closes the game
    float dt = 1.0f / 60.0f;    // the frame step of a screenshot
    std::string screenshot;     // the PNG to write, empty for none
    std::string dumpFile;       // the world's dump to write once the frames are run, empty for none
    int windowWidth = 0, windowHeight = 0;  // the window's (or a screenshot's) pixels; 0: the usual size
    bool scriptedInput = false;  // the input is a script (its pad events take a virtual pad)
    // The world with the game's components, its storage and asset roots; none (logged) when what the command
    // line names cannot be used (a refused replay).
    std::function<std::unique_ptr<eng::World>()> makeWorld;
    // Gives the world the input asked for (autopilot or script); false (logged) when it is bad.
    std::function<bool(eng::World&)> attachInput;
    // The scene to start in, once the platform's own input is in place; empty (logged) when the name asked for
    // is unknown.
    std::function<std::string(eng::World&)> startScene;
    // Before the world goes with the window (a stage closed in the middle is kept as a replay).
    std::function<void(eng::World&)> closing;
    // The game without a window, when none can open; returns the exit code.
    std::function<int()> runHeadless;
};

}  // namespace platform
