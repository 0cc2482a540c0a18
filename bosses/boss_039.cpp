/*
 * Runs a fight in two stages and a finale, as a chain of three sequences that each hand over to
 * the next by name. The fall of the first group brings in the second, and the fall of that one
 * releases the coin.
 */
#include "bosses/boss_039.h"

using namespace boss;

void BOSS_039::describe(eng::TypeBuilder<BOSS_039>& t) {
    t.field("WP1", &BOSS_039::WP1)
        .field("WP2", &BOSS_039::WP2)
        .field("WP3", &BOSS_039::WP3)
        .field("WP4", &BOSS_039::WP4)
        .field("WP5", &BOSS_039::WP5)
        .field("BOSS_COIN", &BOSS_039::BOSS_COIN)
        .field("MISSION_CL", &BOSS_039::MISSION_CL)
        .field("ANI", &BOSS_039::ANI);
    t.sequence("Paten1", &BOSS_039::Paten1).sequence("Paten2", &BOSS_039::Paten2).sequence("Paten3", &BOSS_039::Paten3);
}

void BOSS_039::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_039::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2));
    // The second group is brought in before the hand-over, because Paten2 starts watching it at
    // once.
    show(WP3, WP4, WP5);
    enable(ANI);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_039::Paten2() {
    stop(*this, "Paten1");
    co_await watch(*this, "Paten2", 1.0f, allFallen(WP3, WP4, WP5));
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSS_039::Paten3() {
    release(BOSS_COIN);
    stop(*this, "Paten2");
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
}
