/*
 * Runs the boss fight as three chained sequences, each handing over to the next by name, and
 * clears the stage from the last one.
 */
#include "bosses/boss_023.h"

using namespace boss;

void BOSS_023::describe(eng::TypeBuilder<BOSS_023>& t) {
    t.field("WP1", &BOSS_023::WP1)
        .field("WP2", &BOSS_023::WP2)
        .field("WP3", &BOSS_023::WP3)
        .field("WP4", &BOSS_023::WP4)
        .field("WP5", &BOSS_023::WP5)
        .field("BG_MOVE_WP5", &BOSS_023::BG_MOVE_WP5)
        .field("FINAL", &BOSS_023::FINAL)
        .field("MISSION_CL", &BOSS_023::MISSION_CL);
    t.sequence("Paten1", &BOSS_023::Paten1).sequence("Paten2", &BOSS_023::Paten2).sequence("Paten3", &BOSS_023::Paten3);
}

void BOSS_023::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_023::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2));
    show(WP5);
    enable(BG_MOVE_WP5);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_023::Paten2() {
    stop(*this, "Paten1");
    // WP1 and WP2 are listed again although they have already fallen, so WP3, WP4 and WP5 decide
    // this watch; WP3 and WP4 may even have fallen during the first one.
    co_await watch(*this, "Paten2", 1.5f, allFallen(WP1, WP2, WP3, WP4, WP5));
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSS_023::Paten3() {
    stop(*this, "Paten2");
    show(FINAL);
    co_await eng::wait(1.5f);
    clearStage(MISSION_CL);
}
