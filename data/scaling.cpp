#include "data/scaling.h"

#include <cmath>

namespace data {

float grow(float x, int levels, float divisor) {
    // Zero and infinity are fixed points, so a hostile level costs no more than reaching one.
    for (int i = 0; i < levels && i < kMaxLevel && x != 0 && std::isfinite(x); ++i) x = x + x / divisor;
    return x;
}

float scaled(float base, float d, float value) { return base + base / d * value; }

}  // namespace data
