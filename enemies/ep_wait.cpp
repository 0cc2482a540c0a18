/*
 * Runs an ambush in two timed stages: Paten1 waits, activates the energy and gun objects and sets
 * two flags, and onStep turns those flags into motion. With the default times arming comes at 2 s
 * and the spinning part is hidden at 2.8 s, after about 266 degrees of turn.
 */
#include "enemies/ep_wait.h"

void EP_WAIT::describe(eng::TypeBuilder<EP_WAIT>& t) {
    t.field("ROTATE_ON", &EP_WAIT::ROTATE_ON)
        .field("UP_ON", &EP_WAIT::UP_ON)
        .field("ROTATE_OBJ", &EP_WAIT::ROTATE_OBJ)
        .field("ENEGY_OBJ_1", &EP_WAIT::ENEGY_OBJ_1)
        .field("BODY_OBJ_1", &EP_WAIT::BODY_OBJ_1)
        .field("MISSLE_OBJ_1", &EP_WAIT::MISSLE_OBJ_1)
        .field("WAIT_TIME", &EP_WAIT::WAIT_TIME)
        .field("WAIT_TIME_1", &EP_WAIT::WAIT_TIME_1);
    t.sequence("Paten1", &EP_WAIT::Paten1);
}

void EP_WAIT::onActivate() {
    if (started()) startSequence("Paten1");
}

void EP_WAIT::onStart() {
    startSequence("Paten1");
}

void EP_WAIT::onStep() {
    const float dt = world().time().deltaTime;
    if (ROTATE_ON && ROTATE_OBJ) ROTATE_OBJ->rotate(eng::Vec3(kSpinRate * dt, 0, 0), eng::Space::Self);
    // UP_ON stays set after arming, so this height test is what ends the rise.
    if (UP_ON && BODY_OBJ_1 && BODY_OBJ_1->transform().localPosition().y <= kRestY)
        BODY_OBJ_1->transform().translate(eng::Vec3(0, kRiseSpeed * dt, 0), eng::Space::Self);
}

eng::Sequence EP_WAIT::Paten1() {
    co_await eng::wait(WAIT_TIME);
    if (ENEGY_OBJ_1) ENEGY_OBJ_1->setActive(true);
    if (MISSLE_OBJ_1) MISSLE_OBJ_1->setActive(true);
    ROTATE_ON = true;
    UP_ON = true;
    co_await eng::wait(WAIT_TIME_1);
    ROTATE_ON = false;
    if (ROTATE_OBJ) ROTATE_OBJ->object().setActive(false);
}
