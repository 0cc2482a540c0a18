/*
 * Runs a fight in two phases and a finale. Paten1 waits until all thirty-one PART slots are empty
 * and brings out BODY_ENERGY, Paten2 waits for that one object to go, and DEAD swaps the body for
 * the explosion and clears the stage. Control moves by handOver, so the phases run in this fixed
 * order.
 */
#include "bosses/boss_49.h"

using namespace boss;

void BOSS_49::describe(eng::TypeBuilder<BOSS_49>& t) {
    t.field("PART_1", &BOSS_49::PART_1)
        .field("PART_2", &BOSS_49::PART_2)
        .field("PART_3", &BOSS_49::PART_3)
        .field("PART_4", &BOSS_49::PART_4)
        .field("PART_5", &BOSS_49::PART_5)
        .field("PART_6", &BOSS_49::PART_6)
        .field("PART_7", &BOSS_49::PART_7)
        .field("PART_8", &BOSS_49::PART_8)
        .field("PART_9", &BOSS_49::PART_9)
        .field("PART_10", &BOSS_49::PART_10)
        .field("PART_11", &BOSS_49::PART_11)
        .field("PART_12", &BOSS_49::PART_12)
        .field("PART_13", &BOSS_49::PART_13)
        .field("PART_14", &BOSS_49::PART_14)
        .field("PART_15", &BOSS_49::PART_15)
        .field("PART_16", &BOSS_49::PART_16)
        .field("PART_17", &BOSS_49::PART_17)
        .field("PART_18", &BOSS_49::PART_18)
        .field("PART_19", &BOSS_49::PART_19)
        .field("PART_20", &BOSS_49::PART_20)
        .field("PART_21", &BOSS_49::PART_21)
        .field("PART_22", &BOSS_49::PART_22)
        .field("PART_23", &BOSS_49::PART_23)
        .field("PART_24", &BOSS_49::PART_24)
        .field("PART_25", &BOSS_49::PART_25)
        .field("PART_26", &BOSS_49::PART_26)
        .field("PART_27", &BOSS_49::PART_27)
        .field("PART_28", &BOSS_49::PART_28)
        .field("PART_29", &BOSS_49::PART_29)
        .field("PART_30", &BOSS_49::PART_30)
        .field("PART_31", &BOSS_49::PART_31)
        .field("BODY_ENERGY", &BOSS_49::BODY_ENERGY)
        .field("WP1", &BOSS_49::WP1)
        .field("BODY", &BOSS_49::BODY)
        .field("BOM", &BOSS_49::BOM)
        .field("BOSS_049_END", &BOSS_49::BOSS_049_END)
        .field("BOSS_COIN", &BOSS_49::BOSS_COIN)
        .field("MISSION_CL", &BOSS_49::MISSION_CL);
    t.sequence("Paten1", &BOSS_49::Paten1).sequence("Paten2", &BOSS_49::Paten2).sequence("DEAD", &BOSS_49::DEAD);
}

void BOSS_49::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_49::Paten1() {
    // The test is repeated once a second, so BODY_ENERGY can appear up to about a second after the
    // last part falls. An unset PART slot counts as fallen and does not hold the phase up.
    co_await watch(*this, "Paten1", 1.0f,
                   allFallen(PART_1, PART_2, PART_3, PART_4, PART_5, PART_6, PART_7, PART_8, PART_9, PART_10, PART_11,
                             PART_12, PART_13, PART_14, PART_15, PART_16, PART_17, PART_18, PART_19, PART_20, PART_21,
                             PART_22, PART_23, PART_24, PART_25, PART_26, PART_27, PART_28, PART_29, PART_30, PART_31));
    show(BODY_ENERGY);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_49::Paten2() {
    stop(*this, "Paten1");
    // With BODY_ENERGY unset this passes at the first test and DEAD follows straight away.
    co_await watch(*this, "Paten2", 1.0f, allFallen(BODY_ENERGY));
    handOver(*this, "Paten2", "DEAD");
}

eng::Sequence BOSS_49::DEAD() {
    show(BOM);
    // Both are only deactivated, not destroyed, and this happens in the same step as BOM appears.
    hide(BODY, WP1);
    show(BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
}
