#include "hangar/tap_ray.h"

namespace hangar {

eng::SceneObject* tappedObject(eng::World& world) {
    if (!world.input().pointerReleased()) return nullptr;
    std::optional<eng::RayHit> hit = world.raycastFromScreen(world.input().pointerPosition(), kTapRayLength);
    return hit ? hit->object : nullptr;
}

}  // namespace hangar
