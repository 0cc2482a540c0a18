/*
 * Waits for WP1 to WP3 to fall, hides WP4 to WP6 and hands over to a finale that shows the coin
 * and clears the stage a second later. The weapons are not watched, so their state has no bearing
 * on the end.
 */
#include "bosses/boss_11.h"

using namespace boss;

void BOSS_11::describe(eng::TypeBuilder<BOSS_11>& t) {
    t.field("WP1", &BOSS_11::WP1)
        .field("WP2", &BOSS_11::WP2)
        .field("WP3", &BOSS_11::WP3)
        .field("WP4", &BOSS_11::WP4)
        .field("WP5", &BOSS_11::WP5)
        .field("WP6", &BOSS_11::WP6)
        .field("BOSS_COIN", &BOSS_11::BOSS_COIN)
        .field("MISSION_CL", &BOSS_11::MISSION_CL);
    t.sequence("Paten1", &BOSS_11::Paten1).sequence("Paten2", &BOSS_11::Paten2);
}

void BOSS_11::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_11::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2, WP3));
    hide(WP4, WP5, WP6);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_11::Paten2() {
    show(BOSS_COIN);
    co_await eng::wait(1.0f);
    clearStage(MISSION_CL);
}
