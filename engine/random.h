#pragma once
// The game's one random generator, seedable so runs replay exactly.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // Uniform in [min, max] for floats.
    float range(float min, float max) {
        const double u = static_cast<double>(engine_()) / 18446744073709551616.0;  // [0, 1)
        return static_cast<float>(min + (max - min) * u);
    }
    // Uniform in [min, max) for integers; min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        const std::uint64_t span = static_cast<std::uint64_t>(max - min);
        return min + static_cast<int>(engine_() % span);
    }
    float value() { return range(0.0f, 1.0f); }
    std::uint64_t bits() { return engine_(); }  // 64 uniform bits (a seed for a run of its own)

private:
    std::mt19937_64 engine_;
};

}  // namespace eng
