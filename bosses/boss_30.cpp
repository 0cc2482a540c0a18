/*
 * Runs two watches side by side from onStart. Paten11 shows ALL1 once one of WP1 to WP3 has
 * fallen, while Paten1 waits for all twenty parts and then hands over to Paten2, the finale. The
 * two watches share only the part slots, so neither waits for the other.
 */
#include "bosses/boss_30.h"

using namespace boss;

void BOSS_30::describe(eng::TypeBuilder<BOSS_30>& t) {
    t.field("WP1", &BOSS_30::WP1)
        .field("WP2", &BOSS_30::WP2)
        .field("WP3", &BOSS_30::WP3)
        .field("WP4", &BOSS_30::WP4)
        .field("WP5", &BOSS_30::WP5)
        .field("WP6", &BOSS_30::WP6)
        .field("WP7", &BOSS_30::WP7)
        .field("WP8", &BOSS_30::WP8)
        .field("WP9", &BOSS_30::WP9)
        .field("WP10", &BOSS_30::WP10)
        .field("WP11", &BOSS_30::WP11)
        .field("WP12", &BOSS_30::WP12)
        .field("WP13", &BOSS_30::WP13)
        .field("WP14", &BOSS_30::WP14)
        .field("WP15", &BOSS_30::WP15)
        .field("WP16", &BOSS_30::WP16)
        .field("WP17", &BOSS_30::WP17)
        .field("WP18", &BOSS_30::WP18)
        .field("WP19", &BOSS_30::WP19)
        .field("WP20", &BOSS_30::WP20)
        .field("ALL1", &BOSS_30::ALL1)
        .field("ALL2", &BOSS_30::ALL2)
        .field("BOSS_COIN", &BOSS_30::BOSS_COIN)
        .field("MISSION_CL", &BOSS_30::MISSION_CL);
    // Sequences are started and stopped by these strings, so each must match the name its own body
    // passes to watch.
    t.sequence("Paten1", &BOSS_30::Paten1).sequence("Paten2", &BOSS_30::Paten2).sequence("Paten11", &BOSS_30::Paten11);
}

void BOSS_30::onStart() {
    startSequence("Paten1");
    startSequence("Paten11");
}

eng::Sequence BOSS_30::Paten1() {
    co_await watch(*this, "Paten1", 1.0f,
                   allFallen(WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8, WP9, WP10, WP11, WP12, WP13, WP14, WP15, WP16,
                             WP17, WP18, WP19, WP20));
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_30::Paten2() {
    show(BOSS_COIN);
    co_await eng::wait(1.0f);
    clearStage(MISSION_CL);
    stop(*this, "Paten1");
    co_await eng::wait(1.0f);
}

eng::Sequence BOSS_30::Paten11() {
    // An empty slot counts as fallen, so leaving one of these three unset brings ALL1 at the first
    // test.
    co_await watch(*this, "Paten11", 1.0f, anyFallen(WP1, WP2, WP3));
    show(ALL1);
    stop(*this, "Paten11");
}
