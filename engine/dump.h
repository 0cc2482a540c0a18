#pragma once
// A JSON picture of the world for tests and the headless runner: every
// object (name, tag, layer, active, world placement) with every registered field of
// every component, and the engine state the game reads.
#include "engine/fields.h"

namespace eng {

class World;

Json dumpWorld(World& world);

}  // namespace eng
