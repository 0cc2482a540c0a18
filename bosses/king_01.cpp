/*
 * Runs a boss as a chain of sequences, each waiting for one group of weapons to fall before it
 * shows the next group and starts the next sequence. KS links the chain to the physics step: a
 * sequence sets it, and onStep turns the body to that state's yaw. Once wp13 has fallen, the last
 * sequence triggers the closing animations and releases the rig.
 */
#include "bosses/king_01.h"

using namespace boss;

void KING_01::describe(eng::TypeBuilder<KING_01>& t) {
    t.field("animator", &KING_01::animator)
        .field("animator_BODY", &KING_01::animator_BODY)
        .field("KS", &KING_01::KS)
        .field("BODY", &KING_01::BODY)
        .field("ROTATE_SPEED", &KING_01::ROTATE_SPEED)
        .field("ROTATE_BODY", &KING_01::ROTATE_BODY)
        .field("MC", &KING_01::MC)
        .field("wp1", &KING_01::wp1)
        .field("wp2", &KING_01::wp2)
        .field("wp3", &KING_01::wp3)
        .field("wp4", &KING_01::wp4)
        .field("wp5", &KING_01::wp5)
        .field("wp6", &KING_01::wp6)
        .field("wp7", &KING_01::wp7)
        .field("wp8", &KING_01::wp8)
        .field("wp9", &KING_01::wp9)
        .field("wp10", &KING_01::wp10)
        .field("wp11", &KING_01::wp11)
        .field("wp12", &KING_01::wp12)
        .field("wp13", &KING_01::wp13)
        .field("KING", &KING_01::KING)
        .field("MAP", &KING_01::MAP);
    t.sequence("Paten0", &KING_01::Paten0)
        .sequence("Paten1", &KING_01::Paten1)
        .sequence("Paten2", &KING_01::Paten2)
        .sequence("Paten3", &KING_01::Paten3)
        .sequence("Paten4", &KING_01::Paten4)
        .sequence("Paten5", &KING_01::Paten5);
    t.call("STOP", &KING_01::STOP);
}

void KING_01::onStart() { startSequence("Paten0"); }

void KING_01::onStep() {
    if (!BODY) return;
    float limit = 0;
    switch (KS) {
        case KING01_STATE::T1: limit = 270; break;
        case KING01_STATE::T2: limit = 180; break;
        case KING01_STATE::T3: limit = 90; break;
        case KING01_STATE::T4: limit = 3; break;  // turns while the yaw's integer part is above 2
        // T0, T5 and T_END turn nothing here, so the body rests until the first face has fallen
        // and again once the core is shown.
        default: return;
    }
    // The rate is 165 at the default ROTATE_SPEED of 33; the limits step down about 90° per state,
    // from 270 to 3.
    turnUntil(BODY->transform(), 1, limit, 5 * ROTATE_SPEED, world().time().deltaTime);
}

void KING_01::STOP() {
    for (const char* name : {"Paten5", "Paten4", "Paten3", "Paten2", "Paten1"}) stop(*this, name);
}

eng::Sequence KING_01::Paten0() {
    co_await eng::wait(4.0f);
    show(wp1, wp2, wp3);
    startSequence("Paten1");
}

eng::Sequence KING_01::Paten1() {
    stop(*this, "Paten0");
    co_await watch(*this, "Paten1", 1.0f, allFallen(wp1, wp2, wp3));
    // Set in the same pass that shows the next face, so wp4 to wp6 are already out while the body
    // turns.
    KS = KING01_STATE::T1;
    show(wp4, wp5, wp6);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence KING_01::Paten2() {
    stop(*this, "Paten1");
    co_await watch(*this, "Paten2", 1.0f, allFallen(wp4, wp5, wp6));
    KS = KING01_STATE::T2;
    show(wp7, wp8, wp9);
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence KING_01::Paten3() {
    stop(*this, "Paten2");
    co_await eng::wait(1.0f);
    // Evaluated after the wait, so a face that falls during that second counts at once; the other
    // watches pass in a result taken before theirs.
    if (!allFallen(wp7, wp8, wp9)) {
        startSequence("Paten3");
        co_return;
    }
    KS = KING01_STATE::T3;
    show(wp10, wp11, wp12);
    startSequence("Paten4");
}

eng::Sequence KING_01::Paten4() {
    stop(*this, "Paten3");
    co_await watch(*this, "Paten4", 1.0f, allFallen(wp10, wp11, wp12));
    trigger(animator, "KING_MOON_1");
    trigger(animator_BODY, "ATT1");
    handOver(*this, "Paten4", "Paten5");
}

eng::Sequence KING_01::Paten5() {
    stop(*this, "Paten4");
    // Skipped on the pass that finds the core fallen, so it is not shown again.
    if (!fallen(wp13)) {  // repeated at every test while the core stands
        show(wp13);
        enableNamed(ROTATE_BODY, "ROTATE");
        KS = KING01_STATE::T_END;
    }
    co_await watch(*this, "Paten5", 1.0f, fallen(wp13));
    trigger(animator, "ST_31_SQ_2_King");
    trigger(animator_BODY, "SIT");
    if (MAP) enable(eng::Ref<eng::Animator>(MAP->getComponent<eng::Animator>()));
    MC = findRig(world());
    releaseRig(MC);
    stop(*this, "Paten5");
    STOP();
}
