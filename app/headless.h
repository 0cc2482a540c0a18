#pragma once
// Shared start-up of the game world, and the headless runner.
#include <memory>
#include <optional>

#include "app/options.h"
#include "engine/world.h"
#include "game/replay.h"

namespace app {

// A world with the engine's and the game's components and the asset roots of the options.
std::unique_ptr<eng::World> makeWorld(const Options& options);
// The scene the game starts in when none is named.
std::string bootScene(const eng::World& world);
// The scene to start: the one named by --scene, else the boot scene. Empty (logged, naming the
// scenes there are) when the name is not in the catalogue.
std::string startScene(const eng::World& world, const Options& options);
// Gives the world the input the options ask for (the autopilot or a scripted file); false (logged) when it is bad.
bool attachInput(eng::World& world, const Options& options);
// Puts the keyboard and gamepad layer (app/device_input.h) between the world and the input it has,
// so keys and the stick steer and work the menus; nothing when the world has no input.
void attachDevices(eng::World& world);

// ---- data directory at start-up
inline constexpr int kExitDataUnwritable = 4;  // the data directory cannot be written
inline constexpr int kExitDataBusy = 5;        // another running game holds the data directory
// Makes sure the save can be written before anything is played; the storage says
// once why it cannot. 0 when it can, else the headless runner's exit code.
int checkDataDirectory(eng::World& world);

// ---- replays
inline constexpr int kExitReplayDiffers = 6;  // --replay: the watched run did not end as recorded
// The replay --replay names, read before anything of the data directory is touched; nullopt
// (logged with the reason) when it is refused.
std::optional<game::Replay> readReplayOption(const Options& options);

// Runs without a window; returns the process exit code.
int runHeadless(const Options& options);

}  // namespace app
