/*
 * Clears the stage on a timer alone: onStart enables the SQ_010 animator and starts one sequence
 * that waits kFightSeconds, then activates MISSION_CL.
 */
#include "bosses/boss_crystal.h"

using namespace boss;

void BOSS_CRYSTAL::describe(eng::TypeBuilder<BOSS_CRYSTAL>& t) {
    t.field("MISSION_CL", &BOSS_CRYSTAL::MISSION_CL).field("SQ_010", &BOSS_CRYSTAL::SQ_010);
    t.sequence("Paten1", &BOSS_CRYSTAL::Paten1);
}

void BOSS_CRYSTAL::onStart() {
    enable(SQ_010);
    startSequence("Paten1");
}

eng::Sequence BOSS_CRYSTAL::Paten1() {
    co_await eng::wait(kFightSeconds);
    clearStage(MISSION_CL);
}
