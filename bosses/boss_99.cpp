/*
 * Leads the fight through three watches to a finale. Paten1 tests WP1, Paten2 tests WP5 to WP7,
 * and Paten3 tests WP11 to WP13 while putting a replacement in for each one that falls. DEAD then
 * shows the coin and clears the stage after four seconds.
 */
#include "bosses/boss_99.h"

using namespace boss;

void BOSs_99::describe(eng::TypeBuilder<BOSs_99>& t) {
    t.field("WP1", &BOSs_99::WP1)
        .field("WP2", &BOSs_99::WP2)
        .field("WP3", &BOSs_99::WP3)
        .field("WP4", &BOSs_99::WP4)
        .field("WP5", &BOSs_99::WP5)
        .field("WP6", &BOSs_99::WP6)
        .field("WP7", &BOSs_99::WP7)
        .field("WP8", &BOSs_99::WP8)
        .field("WP9", &BOSs_99::WP9)
        .field("WP10", &BOSs_99::WP10)
        .field("WP11", &BOSs_99::WP11)
        .field("WP12", &BOSs_99::WP12)
        .field("WP13", &BOSs_99::WP13)
        .field("WP14", &BOSs_99::WP14)
        .field("WP15", &BOSs_99::WP15)
        .field("WP16", &BOSs_99::WP16)
        .field("WP17", &BOSs_99::WP17)
        .field("WP18", &BOSs_99::WP18)
        .field("WP19", &BOSs_99::WP19)
        .field("WP20", &BOSs_99::WP20)
        .field("WATER", &BOSs_99::WATER)
        .field("BOSS_COIN", &BOSs_99::BOSS_COIN)
        .field("MISSION_CL", &BOSs_99::MISSION_CL);
    t.sequence("Paten1", &BOSs_99::Paten1)
        .sequence("Paten2", &BOSs_99::Paten2)
        .sequence("Paten3", &BOSs_99::Paten3)
        .sequence("DEAD", &BOSs_99::DEAD);
}

void BOSs_99::onStart() { startSequence("Paten1"); }

eng::Sequence BOSs_99::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1));
    show(WP2, WP3, WP4);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSs_99::Paten2() {
    stop(*this, "Paten1");
    co_await watch(*this, "Paten2", 1.0f, allFallen(WP5, WP6, WP7));
    show(WP8, WP9, WP10);
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSs_99::Paten3() {
    stop(*this, "Paten2");
    // These checks stand before watch because a failing watch never returns here. With only WP11
    // fallen, WP14 is shown, 0.5 s pass and a fresh run checks again; on the passing run all three
    // replacements have been shown before WATER is enabled.
    if (fallen(WP11)) show(WP14);
    if (fallen(WP12)) show(WP15);
    if (fallen(WP13)) show(WP16);
    co_await watch(*this, "Paten3", 0.5f, allFallen(WP11, WP12, WP13));
    enable(WATER);
    handOver(*this, "Paten3", "DEAD");
}

eng::Sequence BOSs_99::DEAD() {
    show(BOSS_COIN);
    co_await eng::wait(4.0f);
    clearStage(MISSION_CL);
}
