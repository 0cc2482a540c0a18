#pragma once
// Applies the scene's fog settings on start.
#include <cstdint>

#include "engine/engine.h"

class TimeManager : public eng::Component {
public:
    enum class RkFogMode : std::int32_t { Linear = 0, Expotential = 1, ExpotentialSquared = 2 };

    bool isFogOnOff = false;                     // fog on
    eng::Color RkFogColor{0, 0, 0, 0};           // fog colour
    RkFogMode RkFogModeEnum = RkFogMode::Linear; // how fog grows with distance
    float LinearStart = 0;                       // linear fog: distance where it begins
    float LinearEnd = 10;                        // linear fog: distance where it is full
    float ExpotentialDensity = 0.01f;            // exponential fogs: density

    static void describe(eng::TypeBuilder<TimeManager>& t);

    void onStart() override;
};
