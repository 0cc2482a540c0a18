#pragma once
// The two scaling rules of the game, each written once.
namespace data {

// The growth step x <- x + x / divisor, repeated `levels` times in single
// precision; 0 or fewer levels change nothing.
float grow(float x, int levels, float divisor = 11.5f);

// The difficulty scaling base + base / d * value.
float scaled(float base, float d, float value);

}  // namespace data
