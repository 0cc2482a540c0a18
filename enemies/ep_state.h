#pragma once
// States of the small enemy patterns, stored as 32-bit numbers in scene files.
#include <cstdint>

enum class EP_STATE : std::int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, DEAD = 4 };

enum class SHOOT_STATE : std::int32_t { SHOOT = 0, SHOOT_WAIT = 1 };
