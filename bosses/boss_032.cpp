/*
 * Runs two watches side by side from the start: one over WP1 to WP10 brings in two further
 * objects, the other over all twenty parts leads to the finale. The first ten parts count in both,
 * and only the second watch hands over to another sequence.
 */
#include "bosses/boss_032.h"

using namespace boss;

void BOSS_032::describe(eng::TypeBuilder<BOSS_032>& t) {
    t.field("WP1", &BOSS_032::WP1)
        .field("WP2", &BOSS_032::WP2)
        .field("WP3", &BOSS_032::WP3)
        .field("WP4", &BOSS_032::WP4)
        .field("WP5", &BOSS_032::WP5)
        .field("WP6", &BOSS_032::WP6)
        .field("WP7", &BOSS_032::WP7)
        .field("WP8", &BOSS_032::WP8)
        .field("WP9", &BOSS_032::WP9)
        .field("WP10", &BOSS_032::WP10)
        .field("WP11", &BOSS_032::WP11)
        .field("WP12", &BOSS_032::WP12)
        .field("WP13", &BOSS_032::WP13)
        .field("WP14", &BOSS_032::WP14)
        .field("WP15", &BOSS_032::WP15)
        .field("WP16", &BOSS_032::WP16)
        .field("WP17", &BOSS_032::WP17)
        .field("WP18", &BOSS_032::WP18)
        .field("WP19", &BOSS_032::WP19)
        .field("WP20", &BOSS_032::WP20)
        .field("ENEMY_PLANE_020_all_2", &BOSS_032::ENEMY_PLANE_020_all_2)
        .field("ENEMY_PLANE_020_all_3", &BOSS_032::ENEMY_PLANE_020_all_3)
        .field("BOSS_COIN", &BOSS_032::BOSS_COIN)
        .field("MISSION_CL", &BOSS_032::MISSION_CL);
    t.sequence("Paten0", &BOSS_032::Paten0).sequence("Paten1", &BOSS_032::Paten1).sequence("Paten2", &BOSS_032::Paten2);
}

void BOSS_032::onStart() {
    startSequence("Paten0");
    startSequence("Paten1");
}

eng::Sequence BOSS_032::Paten0() {
    co_await watch(*this, "Paten0", 1.0f, allFallen(WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8, WP9, WP10));
    // Both must be set; with only one of them set, neither is shown.
    if (ENEMY_PLANE_020_all_2 && ENEMY_PLANE_020_all_3) show(ENEMY_PLANE_020_all_2, ENEMY_PLANE_020_all_3);
    // Paten0 has no successor, so it stops itself and leaves the rest of the fight to Paten1.
    stop(*this, "Paten0");
}

eng::Sequence BOSS_032::Paten1() {
    co_await watch(*this, "Paten1", 1.0f,
                   allFallen(WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8, WP9, WP10, WP11, WP12, WP13, WP14, WP15, WP16,
                             WP17, WP18, WP19, WP20));
    handOver(*this, "Paten1", "Paten2");
}

// The coin is shown at once and the stage is cleared two seconds later; Paten1 is stopped only
// after that.
eng::Sequence BOSS_032::Paten2() {
    show(BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
    stop(*this, "Paten1");
    co_await eng::wait(1.0f);
}
