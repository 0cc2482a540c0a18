#pragma once
// Game time as components read it. Within a physics step deltaTime is the
// fixed step; within a frame it is the scaled frame time.
#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0;          // scaled seconds of the current step or frame
    float unscaledDeltaTime = 0;  // real seconds of the current frame (capped)
    float fixedStep = 0.02f;      // seconds of scaled time per physics step
    int maxStepsPerFrame = 8;     // physics steps one frame may run at most
    float maxFrameTime = 0.25f;   // a longer frame counts as this long
    float timeScale = 1;          // 0 freezes movement, waits and steps
    double time = 0;              // scaled seconds since the world began
    double unscaledTime = 0;
    std::uint64_t frame = 0;      // frames begun
    double stepAccumulator = 0;
};

}  // namespace eng
