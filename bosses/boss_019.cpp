/*
 * Runs a fight in two watches and a finale: seven parts have to fall, then nine others, and then
 * the stage is cleared. Between the watches one more group is shown, which neither watch tests.
 */
#include "bosses/boss_019.h"

using namespace boss;

void BOSS_019::describe(eng::TypeBuilder<BOSS_019>& t) {
    t.field("WP1", &BOSS_019::WP1)
        .field("WP2", &BOSS_019::WP2)
        .field("WP3", &BOSS_019::WP3)
        .field("WP4", &BOSS_019::WP4)
        .field("WP5", &BOSS_019::WP5)
        .field("WP6", &BOSS_019::WP6)
        .field("WP7", &BOSS_019::WP7)
        .field("WP8", &BOSS_019::WP8)
        .field("WP9", &BOSS_019::WP9)
        .field("WP10", &BOSS_019::WP10)
        .field("WP11", &BOSS_019::WP11)
        .field("WP12", &BOSS_019::WP12)
        .field("WP13", &BOSS_019::WP13)
        .field("WP14", &BOSS_019::WP14)
        .field("WP15", &BOSS_019::WP15)
        .field("WP16", &BOSS_019::WP16)
        .field("all", &BOSS_019::all)
        .field("BOSS_COIN", &BOSS_019::BOSS_COIN)
        .field("MISSION_CL", &BOSS_019::MISSION_CL);
    t.sequence("Paten1", &BOSS_019::Paten1).sequence("Paten2", &BOSS_019::Paten2).sequence("DEAD", &BOSS_019::DEAD);
}

void BOSS_019::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_019::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2, WP3, WP4, WP5, WP6, WP7));
    // Shown before the hand-over, so it is already in play when the second watch begins.
    show(all);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_019::Paten2() {
    stop(*this, "Paten1");
    co_await watch(*this, "Paten2", 1.0f, allFallen(WP8, WP9, WP10, WP11, WP12, WP13, WP14, WP15, WP16));
    handOver(*this, "Paten2", "DEAD");
}

// The coin is released at once and the stage clears 2 s later, which leaves time for the coin
// before the stage ends.
eng::Sequence BOSS_019::DEAD() {
    release(BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
}
