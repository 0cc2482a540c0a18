#pragma once
// Applies the scene's fog, light and sky settings on start. The light and
// sky fields default to the engine's daylight.
#include <cstdint>

#include "engine/engine.h"

class TimeManager : public eng::Component {
public:
    enum class RkFogMode : std::int32_t { Linear = 0, Expotential = 1, ExpotentialSquared = 2 };
    friend constexpr int enumCount(RkFogMode) { return int(RkFogMode::ExpotentialSquared) + 1; }

    bool isFogOnOff = false;                     // fog on
    eng::Color RkFogColor{0, 0, 0, 0};           // fog colour
    RkFogMode RkFogModeEnum = RkFogMode::Linear; // how fog grows with distance
    float LinearStart = 0;                       // linear fog: distance where it begins
    float LinearEnd = 10;                        // linear fog: distance where it is full
    float ExpotentialDensity = 0.01f;            // exponential fogs: density
    eng::Vec3 SunDirection = eng::RenderSettings{}.sunDirection;  // the way sunlight travels
    eng::Color SunColor = eng::RenderSettings{}.sunColor;
    eng::Color AmbientSky = eng::RenderSettings{}.ambientSky;        // hemisphere light from above
    eng::Color AmbientGround = eng::RenderSettings{}.ambientGround;  // ... and from below
    bool isSkyOnOff = false;                                          // sky gradient behind the scene
    eng::Color SkyZenith = eng::RenderSettings{}.skyZenith;
    eng::Color SkyHorizon = eng::RenderSettings{}.skyHorizon;
    float GroundHeight = eng::RenderSettings{}.groundHeight;          // where blob shadows fall

    static void describe(eng::TypeBuilder<TimeManager>& t);

    void onStart() override;
};
