/*
 * Runs a shell that opens and shuts over a core, with a laser on its own timer beside it. Paten1
 * only writes the state ES; onFrame() reads it each frame and moves the two halves. When the core
 * is found fallen, the fight passes to a watch on the last core and then to DEAD.
 */
#include "bosses/boss_08.h"

using namespace boss;

void BOSS_08::describe(eng::TypeBuilder<BOSS_08>& t) {
    t.field("animator", &BOSS_08::animator)
        .field("ES", &BOSS_08::ES)
        .field("EP_SPEED", &BOSS_08::EP_SPEED)
        .field("MC", &BOSS_08::MC)
        .field("L_PART", &BOSS_08::L_PART)
        .field("R_PART", &BOSS_08::R_PART)
        .field("MAIN_RAZER", &BOSS_08::MAIN_RAZER)
        .field("SPHERE_MISSLE", &BOSS_08::SPHERE_MISSLE)
        .field("BODY_ENERGY", &BOSS_08::BODY_ENERGY)
        .field("LAST_BODY_ENERGY", &BOSS_08::LAST_BODY_ENERGY)
        .field("BOSS_COIN", &BOSS_08::BOSS_COIN)
        .field("MISSION_CL", &BOSS_08::MISSION_CL)
        .field("ORIGINAL_SPEED", &BOSS_08::ORIGINAL_SPEED);
    t.sequence("Paten1", &BOSS_08::Paten1)
        .sequence("Paten2", &BOSS_08::Paten2)
        .sequence("Paten3", &BOSS_08::Paten3)
        .sequence("DEAD", &BOSS_08::DEAD);
}

void BOSS_08::onStart() {
    keepRig(world(), MC, ORIGINAL_SPEED);
    startSequence("Paten1");
    startSequence("Paten2");
}

void BOSS_08::onFrame() {
    float open = 0;  // +1 opens the shell, -1 shuts it
    if (ES == BOSS08_STATE1::LEFT) open = 1;
    if (ES == BOSS08_STATE1::RIGHT) open = -1;
    // UP, WAIT and DEAD leave the halves where they are.
    if (open == 0) return;
    // The halves move in opposite directions along x. With EP_SPEED 2, each travels about 6 units
    // in the 3 s of opening and the same back, so the two waits in Paten1 must stay equal or the
    // shell drifts.
    const float step = open * EP_SPEED * world().time().deltaTime;
    if (L_PART) L_PART->transform().translate({-step, 0, 0});
    if (R_PART) R_PART->transform().translate({step, 0, 0});
}

eng::Sequence BOSS_08::Paten1() {
    show(BODY_ENERGY);
    ES = BOSS08_STATE1::LEFT;
    co_await eng::wait(3.0f);
    ES = BOSS08_STATE1::RIGHT;
    co_await eng::wait(3.0f);
    ES = BOSS08_STATE1::WAIT;
    hide(BODY_ENERGY);
    // The core can only be hit while shown, and its fall is seen once the shell has shut.
    if (fallen(BODY_ENERGY)) {
        trigger(animator, "ATT2");
        handOver(*this, "Paten1", "Paten3");
    }
    co_await eng::wait(3.0f);
    // The sequence starts itself anew instead of looping; one round takes 3 + 3 + 3 = 9 s.
    startSequence("Paten1");
}

eng::Sequence BOSS_08::Paten2() {
    hide(MAIN_RAZER);
    co_await eng::wait(8.0f);
    show(MAIN_RAZER);
}

eng::Sequence BOSS_08::Paten3() {
    // Ends a shell cycle still in its closing pause, so that it cannot start another round.
    stop(*this, "Paten1");
    co_await watch(*this, "Paten3", 1.0f, fallen(LAST_BODY_ENERGY));
    handOver(*this, "Paten3", "DEAD");
}

eng::Sequence BOSS_08::DEAD() {
    stop(*this, "Paten3");
    ES = BOSS08_STATE1::DEAD;
    co_await eng::wait(0.5f);
    show(BOSS_COIN);
    co_await eng::wait(1.5f);
    clearStage(MISSION_CL);
}
