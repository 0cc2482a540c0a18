#pragma once
// Shared start-up of the game world, and the headless runner.
#include <memory>

#include "app/options.h"
#include "engine/world.h"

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

// Runs without a window; returns the process exit code.
int runHeadless(const Options& options);

}  // namespace app
