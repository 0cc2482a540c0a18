#include "data/scaling.h"

namespace data {

float grow(float x, int levels, float divisor) {
    for (int i = 0; i < levels && i < kMaxLevel; ++i) x = x + x / divisor;
    return x;
}

float scaled(float base, float d, float value) { return base + base / d * value; }

}  // namespace data
