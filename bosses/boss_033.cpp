/*
 * Ends the fight once all twelve parts have fallen: one sequence waits on them, then hands over to
 * a second that shows the coin and clears the stage a second later. Sequences are started, handed
 * over and stopped by name, so the strings here must match those registered in describe(). ALL1
 * and ALL2 are registered but play no part in the flow.
 */
#include "bosses/boss_033.h"

using namespace boss;

void BOSS_033::describe(eng::TypeBuilder<BOSS_033>& t) {
    t.field("WP1", &BOSS_033::WP1)
        .field("WP2", &BOSS_033::WP2)
        .field("WP3", &BOSS_033::WP3)
        .field("WP4", &BOSS_033::WP4)
        .field("WP5", &BOSS_033::WP5)
        .field("WP6", &BOSS_033::WP6)
        .field("WP7", &BOSS_033::WP7)
        .field("WP8", &BOSS_033::WP8)
        .field("WP9", &BOSS_033::WP9)
        .field("WP10", &BOSS_033::WP10)
        .field("WP11", &BOSS_033::WP11)
        .field("WP12", &BOSS_033::WP12)
        .field("ALL1", &BOSS_033::ALL1)
        .field("ALL2", &BOSS_033::ALL2)
        .field("BOSS_COIN", &BOSS_033::BOSS_COIN)
        .field("MISSION_CL", &BOSS_033::MISSION_CL);
    t.sequence("Paten1", &BOSS_033::Paten1).sequence("Paten2", &BOSS_033::Paten2);
}

void BOSS_033::onStart() {
    stop(*this, "Paten1");
    startSequence("Paten1");
}

eng::Sequence BOSS_033::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8, WP9, WP10, WP11, WP12));
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_033::Paten2() {
    show(BOSS_COIN);
    co_await eng::wait(1.0f);
    clearStage(MISSION_CL);
    stop(*this, "Paten1");
    co_await eng::wait(1.0f);
}
