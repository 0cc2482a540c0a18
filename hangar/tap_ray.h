#pragma once
// The tap ray shared by lobby and hangar controls: on release of the primary
// pointer, a ray from the main camera through the pointer picks the first collider.
#include "engine/engine.h"

namespace hangar {

inline constexpr float kTapRayLength = 1111;

// The object tapped in this frame, or null (no release, no camera, nothing hit). The back key
// counts as a tap on the on-screen back button (a BackButton) that is showing.
eng::SceneObject* tappedObject(eng::World& world);

}  // namespace hangar
