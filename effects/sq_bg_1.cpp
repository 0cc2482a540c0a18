/*
 * Halts the rig at the first "EP_START" contact, shakes the camera for a while and gives the rig
 * its speed back once the boss holder is off. onStart must save the speed before a contact sets it
 * to 0, or there would be nothing to restore. Paten0 and Paten1 time the shake by setting flags,
 * and onFrame moves the camera by those flags. The release is polled in onFrame and does not wait
 * for the shake to end.
 */
#include "effects/sq_bg_1.h"

#include "effects/options.h"

namespace {
void enableAnimatorOf(eng::SceneObject* object) {
    if (!object) return;
    if (eng::Animator* animator = object->getComponent<eng::Animator>()) animator->setEnabled(true);
}
}  // namespace

void SQ_BG_1::describe(eng::TypeBuilder<SQ_BG_1>& t) {
    t.field("MC", &SQ_BG_1::MC)
        .field("ORIGINAL_SPEED", &SQ_BG_1::ORIGINAL_SPEED)
        .field("PARANT_MC", &SQ_BG_1::PARANT_MC)
        .field("INVOKE_WAIT", &SQ_BG_1::INVOKE_WAIT)
        .field("INVOKE_WAIT2", &SQ_BG_1::INVOKE_WAIT2)
        .field("KING", &SQ_BG_1::KING)
        .field("KING_Father", &SQ_BG_1::KING_Father)
        .field("CAMERA_UP", &SQ_BG_1::CAMERA_UP)
        .field("CAMERA_DOWN", &SQ_BG_1::CAMERA_DOWN)
        .field("CAMERA_SPPED_RETURN_ON", &SQ_BG_1::CAMERA_SPPED_RETURN_ON)
        .field("Paten1_ON", &SQ_BG_1::Paten1_ON);
    t.sequence("Paten0", &SQ_BG_1::Paten0).sequence("Paten1", &SQ_BG_1::Paten1);
    t.call("CAMERA_SPPED_RETURN", &SQ_BG_1::CAMERA_SPPED_RETURN);
}

void SQ_BG_1::onStart() {
    if (eng::SceneObject* rig = world().find("MAIN_CTRL")) MC = rig->getComponent<MAIN_CTRL>();
    if (eng::SceneObject* camera = world().find("Main Camera")) PARANT_MC = camera->transform();
    if (MC) ORIGINAL_SPEED = MC->Speed;
}

void SQ_BG_1::onTriggerEnter(eng::SceneObject& other) {
    // Only the first contact halts the rig: the speed is restored once, so a
    // second halt (the volume re-entering after the boss) would never end.
    if (!other.compareTag("EP_START") || Paten1_ON) return;
    if (MC) MC->Speed = 0;
    Paten1_ON = true;
    enableAnimatorOf(&object());
    enableAnimatorOf(KING.get());
    startSequence("Paten0");
}

void SQ_BG_1::onFrame() {
    // The holder's own switch: a holder inside a group that is switched on later is not yet "off".
    if (KING_Father && !KING_Father->activeSelf() && !CAMERA_SPPED_RETURN_ON) CAMERA_SPPED_RETURN();
    // Must stay below the release check: with shaking switched off the function returns here, and
    // the rig still has to be let go.
    if (!PARANT_MC || !effects::screenShakeOn(world())) return;
    const float dt = world().time().deltaTime;
    // CAMERA_UP holds for the whole shake while CAMERA_DOWN is on for about half of it. One 0.1 s
    // pulse therefore moves the camera about -1.8 + 1.35 = -0.45, a drift that endShake() removes.
    if (CAMERA_UP) PARANT_MC->translate(eng::Vec3(0, 0, -18 * dt), eng::Space::Self);
    if (CAMERA_DOWN) PARANT_MC->translate(eng::Vec3(0, 0, 27 * dt), eng::Space::Self);
}

eng::Sequence SQ_BG_1::Paten0() {
    co_await eng::wait(INVOKE_WAIT);
    CAMERA_UP = true;
    startSequence("Paten1");
    co_await eng::wait(INVOKE_WAIT2);
    endShake();
}

eng::Sequence SQ_BG_1::Paten1() {
    CAMERA_DOWN = true;
    co_await eng::wait(0.05f);
    CAMERA_DOWN = false;
    co_await eng::wait(0.05f);
    startSequence("Paten1");
}

void SQ_BG_1::endShake() {
    if (PARANT_MC) PARANT_MC->setLocalPosition(eng::Vec3(0, 0, 0));
    CAMERA_UP = false;
    CAMERA_DOWN = false;
    // Paten1 starts itself again after each pulse, so without this stop it would set CAMERA_DOWN
    // again.
    stopSequence("Paten1");
}

void SQ_BG_1::CAMERA_SPPED_RETURN() {
    if (MC) MC->Speed = ORIGINAL_SPEED;
    // Set even without a rig, so onFrame makes this call once and not on every later frame.
    CAMERA_SPPED_RETURN_ON = true;
}
