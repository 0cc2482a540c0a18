/*
 * Moves a body back and forth along its own z axis while its gun looks at the player. The Paten1
 * sequence only flips ES on a timer; onStep reads ES and does the moving. Once OBJ_2 is gone,
 * onStep stops the sequence and the animator, and returns before any movement.
 */
#include "enemies/ep_002.h"

void EP_002::describe(eng::TypeBuilder<EP_002>& t) {
    t.field("OBJ_1", &EP_002::OBJ_1)
        .field("OBJ_2", &EP_002::OBJ_2)
        .field("OBJ_3", &EP_002::OBJ_3)
        .field("OBJ_4", &EP_002::OBJ_4)
        .field("OBJ_5", &EP_002::OBJ_5)
        .field("ON", &EP_002::ON)
        .field("EP_SPEED", &EP_002::EP_SPEED)
        .field("ES", &EP_002::ES)
        .field("SS", &EP_002::SS)
        .field("PP_TARGET", &EP_002::PP_TARGET)
        .field("WP_1", &EP_002::WP_1)
        .field("WP_2", &EP_002::WP_2)
        .field("WP_3", &EP_002::WP_3)
        .field("WP_4", &EP_002::WP_4);
    t.sequence("Paten1", &EP_002::Paten1);
}

void EP_002::onStart() {
    startSequence("Paten1");
    if (eng::SceneObject* plane = world().find("PLAYER_PLANE")) PP_TARGET = plane->transform();
}

void EP_002::onStep() {
    if (!OBJ_2) {
        setBodyAnimator(false);
        stopSequence("Paten1");
        return;
    }
    if (PP_TARGET) OBJ_2->lookAt(PP_TARGET->position(), eng::kUp);
    setBodyAnimator(true);
    if (!OBJ_1) return;
    // At EP_SPEED 3 each 11 s phase covers about 33 units, so the body ends a cycle near where it
    // began.
    const float step = EP_SPEED * world().time().deltaTime;
    if (ES == EP_STATE::UP) OBJ_1->translate(eng::Vec3(0, 0, -step), eng::Space::Self);
    else if (ES == EP_STATE::DOWN) OBJ_1->translate(eng::Vec3(0, 0, step), eng::Space::Self);
}

// Tolerates a missing body or animator, which lets onStep call it before its own check of OBJ_1.
void EP_002::setBodyAnimator(bool on) {
    if (!OBJ_1) return;
    if (eng::Animator* animator = OBJ_1->object().getComponent<eng::Animator>()) animator->setEnabled(on);
}

eng::Sequence EP_002::Paten1() {
    ES = EP_STATE::UP;
    co_await eng::wait(kPhase);
    ES = EP_STATE::DOWN;
    co_await eng::wait(kPhase);
    startSequence("Paten1");
}
