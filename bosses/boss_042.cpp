/*
 * Holds two separate fights. BOSS_042 is a single chain: each core's fall plays an ending
 * animation, darkens the body and hands over to the next sequence, which first stops the one
 * before it. BOSS_MOON runs two sequences side by side, an attack cycle and a watch, and the watch
 * leads to the finale.
 */
#include "bosses/boss_042.h"

using namespace boss;

// ================================================================ BOSS_042

void BOSS_042::describe(eng::TypeBuilder<BOSS_042>& t) {
    t.field("BODY_ENERGY", &BOSS_042::BODY_ENERGY)
        .field("BODY_ENERGY2", &BOSS_042::BODY_ENERGY2)
        .field("ANI", &BOSS_042::ANI)
        .field("EP_BODY_EMI_1", &BOSS_042::EP_BODY_EMI_1)
        .field("FINAL_END", &BOSS_042::FINAL_END)
        .field("MISSION_CL", &BOSS_042::MISSION_CL);
    t.sequence("Paten0", &BOSS_042::Paten0).sequence("Paten1", &BOSS_042::Paten1).sequence("Paten2", &BOSS_042::Paten2);
}

void BOSS_042::onStart() { startSequence("Paten0"); }

eng::Sequence BOSS_042::Paten0() {
    co_await watch(*this, "Paten0", 0.5f, fallen(BODY_ENERGY));
    trigger(ANI, "BOSS_042_END");
    blackEmission(EP_BODY_EMI_1);
    handOver(*this, "Paten0", "Paten1");
}

eng::Sequence BOSS_042::Paten1() {
    stop(*this, "Paten0");
    co_await watch(*this, "Paten1", 0.5f, fallen(BODY_ENERGY2));
    trigger(ANI, "BOSS_042_END2");
    blackEmission(EP_BODY_EMI_1);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_042::Paten2() {
    stop(*this, "Paten1");
    // The sweeper appears 2 s into the finale and the stage clears 3 s after that, 5 s in all.
    co_await eng::wait(2.0f);
    show(FINAL_END);
    co_await eng::wait(3.0f);
    clearStage(MISSION_CL);
}

// ================================================================ BOSS_MOON

void BOSS_MOON::describe(eng::TypeBuilder<BOSS_MOON>& t) {
    t.field("BOSS_COIN", &BOSS_MOON::BOSS_COIN)
        .field("MISSION_CL", &BOSS_MOON::MISSION_CL)
        .field("BOM_2", &BOSS_MOON::BOM_2)
        .field("BOM_3", &BOSS_MOON::BOM_3)
        .field("animator", &BOSS_MOON::animator);
    t.sequence("Paten1", &BOSS_MOON::Paten1).sequence("Paten2", &BOSS_MOON::Paten2).sequence("Paten3", &BOSS_MOON::Paten3);
}

// The attack cycle has no test for the end of the fight, so the watch needs a sequence of its own.
void BOSS_MOON::onStart() {
    startSequence("Paten1");
    startSequence("Paten2");
}

eng::Sequence BOSS_MOON::Paten1() {
    // trigger() passes over an animator that is gone.
    co_await cycle(*this, "Paten1",                             //
                   Step{[&] { trigger(animator, "MOON_ATT1"); }, 5},  //
                   Step{[&] { trigger(animator, "MOON_ATT2"); }, 5},  //
                   Step{[&] { trigger(animator, "MOON_ATT3"); }, 5},  //
                   Step{[&] { trigger(animator, "MOON_ATT4"); }, 5},  //
                   Step{[&] { trigger(animator, "MOON_IDLE"); }, 5});
}

eng::Sequence BOSS_MOON::Paten2() {
    // The reference to the animator stands for the body's life. An animator that was never
    // assigned also compares equal to null, so the field must be set or the fight ends without a
    // hit.
    co_await watch(*this, "Paten2", 1.0f, animator == nullptr);
    co_await eng::wait(0.5f);
    show(BOM_2);
    co_await eng::wait(0.5f);
    show(BOM_3);
    handOver(*this, "Paten2", "Paten3");
}

// With the 0.5 s steps of Paten2, BOM_2 shows 0.5 s after the watch ends, BOM_3 and the coin after
// 1 s, and the stage clears after 3 s.
eng::Sequence BOSS_MOON::Paten3() {
    stop(*this, "Paten2");
    show(BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
    co_await eng::wait(1.0f);
}
