#include "hangar/tap_ray.h"

#include "effects/sound.h"
#include "engine/back_button.h"

namespace hangar {

eng::SceneObject* tappedObject(eng::World& world) {
    // The back key taps the on-screen back button that is showing, for the controls that read taps by name.
    if (world.input().backPressed())
        for (eng::BackButton* back : world.liveComponentsOf<eng::BackButton>()) return &back->object();
    if (!world.input().pointerReleased()) return nullptr;
    std::optional<eng::RayHit> hit = world.raycastFromScreen(world.input().pointerPosition(), kTapRayLength);
    if (!hit) return nullptr;
    // Several controls read the same tap in a frame; the hub's source restarts once.
    effects::playTapSound(world);
    return hit->object;
}

}  // namespace hangar
