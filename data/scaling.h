#pragma once
// The two scaling rules of the game, each written once.
namespace data {

// The highest upgrade level: far beyond what coins can buy (a level's price grows
// by a seventh per level), low enough that every figure grown from it stays finite
// and growing it costs nothing.
inline constexpr int kMaxLevel = 500;

// The growth step x <- x + x / divisor, repeated `levels` times in single
// precision; 0 or fewer levels change nothing, more than kMaxLevel count as kMaxLevel.
float grow(float x, int levels, float divisor = 11.5f);

// The difficulty scaling base + base / d * value.
float scaled(float base, float d, float value);

}  // namespace data
