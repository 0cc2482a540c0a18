#pragma once
// The game's side of start-up: registers every game component with the world.
#include "engine/registry.h"

namespace game {

void registerComponents(eng::ComponentRegistry& registry);

}  // namespace game
