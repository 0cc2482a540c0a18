/*
 * Steps through three groups of three parts, one sequence per group. Paten1 and Paten2 each test
 * their group, show the next one and hand over; Paten3 hands over to Paten4, which shows the coin
 * and clears the stage two seconds later.
 */
#include "bosses/boss_43.h"

using namespace boss;

void BOSS_43::describe(eng::TypeBuilder<BOSS_43>& t) {
    t.field("WP1", &BOSS_43::WP1)
        .field("WP2", &BOSS_43::WP2)
        .field("WP3", &BOSS_43::WP3)
        .field("WP4", &BOSS_43::WP4)
        .field("WP5", &BOSS_43::WP5)
        .field("WP6", &BOSS_43::WP6)
        .field("WP7", &BOSS_43::WP7)
        .field("WP8", &BOSS_43::WP8)
        .field("WP9", &BOSS_43::WP9)
        .field("BOSS_COIN", &BOSS_43::BOSS_COIN)
        .field("MISSION_CL", &BOSS_43::MISSION_CL);
    t.sequence("Paten1", &BOSS_43::Paten1)
        .sequence("Paten2", &BOSS_43::Paten2)
        .sequence("Paten3", &BOSS_43::Paten3)
        .sequence("Paten4", &BOSS_43::Paten4);
}

void BOSS_43::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_43::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2, WP3));
    // Shown before the handover because Paten2 starts inside that call. Its test looks for empty
    // slots, so a part that is merely hidden still counts as standing.
    show(WP4, WP5, WP6);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_43::Paten2() {
    stop(*this, "Paten1");
    co_await watch(*this, "Paten2", 1.0f, allFallen(WP4, WP5, WP6));
    show(WP7, WP8, WP9);
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSS_43::Paten3() {
    stop(*this, "Paten2");
    co_await watch(*this, "Paten3", 1.0f, allFallen(WP7, WP8, WP9));
    handOver(*this, "Paten3", "Paten4");
}

eng::Sequence BOSS_43::Paten4() {
    show(BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
}
