#include "stage/hit_feedback.h"

#include "effects/options.h"

namespace stage {

void shakeCamera(eng::Transform& camera, const eng::Vec3& localPosition) {
    // With shaking off the camera stays at its rest, whatever a shake asks.
    camera.setLocalPosition(effects::screenShakeOn(camera.object().world()) ? localPosition : eng::Vec3(0));
}

void hitFlash(eng::SceneObject* screenImage, eng::SceneObject* model, bool on) {
    eng::World* world = screenImage ? &screenImage->world() : model ? &model->world() : nullptr;
    if (!world) return;
    // Reduced flashes leave the full-screen flash out and dim the model's glow.
    if (screenImage) screenImage->setActive(on && effects::flashStrength(*world) >= 1);
    if (!model) return;
    if (eng::Renderer* r = model->getComponentInChildren<eng::Renderer>(true))
        r->material().emissionColor = on ? effects::flashColour(*world, eng::Color{1, 1, 1, 1}) : eng::Color{0, 0, 0, 1};
}

}  // namespace stage
