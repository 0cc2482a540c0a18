/*
 * Turns finger movement into movement of the steering target and ties the time scale to whether
 * the finger is down. Each frame the controller is kept near the rig and the target is carried
 * forward at the rig's speed; a held finger then adds its own movement since the previous frame.
 * Press and release apply TIME_SPEED and TIME_SPEED_STOP, which the pause button and the loss
 * sequence also write to.
 */
#include "stage/pp_ctrl.h"

#include <algorithm>

#include "stage/named_component.h"

namespace stage {
std::optional<eng::Vec3> touchPoint(eng::World& world, const eng::Vec2& pixel, float depth) {
    eng::Camera* camera = world.mainCamera();
    if (!camera) return std::nullopt;
    return camera->screenToWorldPoint(pixel, depth);
}
}  // namespace stage

void PP_CTRL::describe(eng::TypeBuilder<PP_CTRL>& t) {
    t.field("PP", &PP_CTRL::PP)
        .field("initMousePos", &PP_CTRL::initMousePos)
        .field("MC", &PP_CTRL::MC)
        .field("NO_TOUCH_BUTTON", &PP_CTRL::NO_TOUCH_BUTTON)
        .field("PP_ENERGY_BAR", &PP_CTRL::PP_ENERGY_BAR)
        .field("TIME_SPEED", &PP_CTRL::TIME_SPEED)
        .field("TIME_SPEED_STOP", &PP_CTRL::TIME_SPEED_STOP);
    t.sequence("Canvas_FIND", &PP_CTRL::Canvas_FIND).sequence("NO_TOUCH_BUTTON_FALES", &PP_CTRL::NO_TOUCH_BUTTON_FALES);
}

void PP_CTRL::onStart() {
    // Found by name when active; a scene may wire them itself (an inactive hint cannot be found).
    if (eng::SceneObject* hint = world().find("NO_TOUCH_BUTTON")) NO_TOUCH_BUTTON = hint;
    if (eng::SceneObject* rig = world().find("MAIN_CTRL"))
        if (MAIN_CTRL* mc = rig->getComponent<MAIN_CTRL>()) MC = mc;
    startSequence("Canvas_FIND");
}

void PP_CTRL::onFrame() {
    eng::World& w = world();
    const eng::Input& input = w.input();
    const float dt = w.time().deltaTime;
    const float rigSpeed = MC ? MC->Speed : 0.0f;

    if (MC) {
        const float rigZ = MC->transform().localPosition().z;
        eng::Vec3 own = transform().localPosition();
        // With the rig at z 100, the controller stays between 99.6 and 122.
        own.z = std::clamp(own.z, rigZ - stage::kSteerBehind, rigZ + stage::kSteerAhead);
        transform().setLocalPosition(own);
    }
    if (PP) PP->translate(eng::Vec3(0, 0, rigSpeed * dt), eng::Space::Self);

    if (input.pointerPressed()) {
        w.time().timeScale = TIME_SPEED;
        // Must come before the held branch: the drag is then measured from this press, and the
        // target does not jump by the distance from the last touch.
        if (auto p = stage::touchPoint(w, input.pointerPosition(), stage::kTouchDepth)) initMousePos = *p;
        if (NO_TOUCH_BUTTON && NO_TOUCH_BUTTON->activeSelf()) startSequence("NO_TOUCH_BUTTON_FALES");
    }
    if (input.pointerHeld() && PP) {
        // Cancels the share of the drag that comes from the camera flying forward, scaled below by the same gain.
        PP->translate(eng::Vec3(0, 0, -stage::kForwardDragGain * rigSpeed * dt), eng::Space::Self);
        // Stays zero when there is no camera; the clamps below still apply.
        eng::Vec3 d(0, 0, 0);
        if (auto p = stage::touchPoint(w, input.pointerPosition(), stage::kTouchDepth)) {
            d = *p - initMousePos;
            initMousePos = *p;
        }
        eng::Vec3 pos = PP->position();
        pos.x = std::clamp(pos.x + d.x, -stage::kSteerHalfWidth, stage::kSteerHalfWidth);
        // Example with an unrotated target, rig speed 10 and dt 0.02: the carry adds 0.2 and the
        // cancel takes 0.24. A still finger whose world point moved 0.2 with the camera gives back
        // 0.24, leaving the rig's own 0.2.
        pos.z = std::clamp(pos.z + stage::kForwardDragGain * d.z, -stage::kSteerDepthLimit, stage::kSteerDepthLimit);
        PP->setPosition(pos);
    }
    if (input.pointerReleased()) {
        w.time().timeScale = TIME_SPEED_STOP;
        // A tap shorter than the hide delay would otherwise hide the hint while the finger is up.
        stopSequence("NO_TOUCH_BUTTON_FALES");
        if (NO_TOUCH_BUTTON) NO_TOUCH_BUTTON->setActive(true);
        showEnergyBar();
    }
}

void PP_CTRL::showEnergyBar() {
    // Started by name; nothing happens if the object has no such component.
    if (PP_ENERGY_BAR) stage::startSequenceOf(PP_ENERGY_BAR.get(), "PP_ENERGY", "Paten3");
}

eng::Sequence PP_CTRL::Canvas_FIND() {
    co_await eng::wait(0.2f);
    if (eng::SceneObject* plane = world().find("PLAYER_PLANE_0(Clone)")) PP_ENERGY_BAR = plane;
    showEnergyBar();
}

eng::Sequence PP_CTRL::NO_TOUCH_BUTTON_FALES() {
    co_await eng::wait(0.2f);
    if (NO_TOUCH_BUTTON) NO_TOUCH_BUTTON->setActive(false);
}
