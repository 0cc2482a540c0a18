/*
 * Copies the component's fog, light and sky fields into the world's render settings once, at the
 * start. Light and sky are written first and unconditionally; the fog part then branches on its
 * switch and its mode. There is no per-frame update here, so a field changed after the start is
 * not carried over.
 */
#include "effects/time_manager.h"

#include <string>

void TimeManager::describe(eng::TypeBuilder<TimeManager>& t) {
    t.field("isFogOnOff", &TimeManager::isFogOnOff)
        .field("RkFogColor", &TimeManager::RkFogColor)
        .field("RkFogModeEnum", &TimeManager::RkFogModeEnum)
        .field("LinearStart", &TimeManager::LinearStart)
        .field("LinearEnd", &TimeManager::LinearEnd)
        .field("ExpotentialDensity", &TimeManager::ExpotentialDensity)
        .field("SunDirection", &TimeManager::SunDirection)
        .field("SunColor", &TimeManager::SunColor)
        .field("AmbientSky", &TimeManager::AmbientSky)
        .field("AmbientGround", &TimeManager::AmbientGround)
        .field("isSkyOnOff", &TimeManager::isSkyOnOff)
        .field("SkyZenith", &TimeManager::SkyZenith)
        .field("SkyHorizon", &TimeManager::SkyHorizon)
        .field("GroundHeight", &TimeManager::GroundHeight);
}

void TimeManager::onStart() {
    eng::RenderSettings& fog = world().renderSettings();
    fog.sunDirection = SunDirection;
    fog.sunColor = SunColor;
    fog.ambientSky = AmbientSky;
    fog.ambientGround = AmbientGround;
    fog.sky = isSkyOnOff;
    fog.skyZenith = SkyZenith;
    fog.skyHorizon = SkyHorizon;
    fog.groundHeight = GroundHeight;
    // With fog off only the mode is written; fog colour, distances and density in the render
    // settings stay as they were.
    if (!isFogOnOff) {
        fog.fog = eng::FogMode::Off;
        return;
    }
    switch (RkFogModeEnum) {
        case RkFogMode::Linear:
            fog.fog = eng::FogMode::Linear;
            fog.fogStart = LinearStart;
            fog.fogEnd = LinearEnd;
            break;
        case RkFogMode::Expotential:
            fog.fog = eng::FogMode::Exponential;
            fog.fogDensity = ExpotentialDensity;
            break;
        case RkFogMode::ExpotentialSquared:
            fog.fog = eng::FogMode::ExponentialSquared;
            fog.fogDensity = ExpotentialDensity;
            break;
        // The enum has a fixed 32-bit underlying type, so a loaded 7 is a valid value that matches
        // no case and lands here.
        default:
            // A mode number a scene file made up: no fog rather than a guess.
            eng::logWarning("TimeManager on '" + object().name() + "': unknown fog mode " +
                            std::to_string(static_cast<std::int32_t>(RkFogModeEnum)) + "; fog off");
            fog.fog = eng::FogMode::Off;
            return;
    }
    // Reached by the three known modes only, since the other paths have returned.
    fog.fogColor = RkFogColor;
}
