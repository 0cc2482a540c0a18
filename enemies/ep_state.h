#pragma once
// States of the small enemy patterns, stored as 32-bit numbers in scene files.
#include <cstdint>

enum class EP_STATE : std::int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, DEAD = 4 };
constexpr int enumCount(EP_STATE) { return int(EP_STATE::DEAD) + 1; }

enum class SHOOT_STATE : std::int32_t { SHOOT = 0, SHOOT_WAIT = 1 };
constexpr int enumCount(SHOOT_STATE) { return int(SHOOT_STATE::SHOOT_WAIT) + 1; }
