#include "stage/hit_feedback.h"

namespace stage {

void shakeCamera(eng::Transform& camera, const eng::Vec3& localPosition) { camera.setLocalPosition(localPosition); }

void hitFlash(eng::SceneObject* screenImage, eng::SceneObject* model, bool on) {
    if (screenImage) screenImage->setActive(on);
    if (!model) return;
    if (eng::Renderer* r = model->getComponentInChildren<eng::Renderer>(true))
        r->material().emissionColor = on ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
}

}  // namespace stage
