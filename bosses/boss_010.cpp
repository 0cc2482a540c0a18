/*
 * Runs a two-stage fight as a relay of sequences without any animation. The fall of the first six
 * parts brings in the body with four more parts, and the finale waits for the body and two of
 * those. Each stage stops the one before it as it begins.
 */
#include "bosses/boss_010.h"

using namespace boss;

void BOSS_010::describe(eng::TypeBuilder<BOSS_010>& t) {
    t.field("MC", &BOSS_010::MC)
        .field("ORIGINAL_SPEED", &BOSS_010::ORIGINAL_SPEED)
        .field("BODY", &BOSS_010::BODY)
        .field("MISSION_CL", &BOSS_010::MISSION_CL)
        .field("WP1", &BOSS_010::WP1)
        .field("WP2", &BOSS_010::WP2)
        .field("WP3", &BOSS_010::WP3)
        .field("WP4", &BOSS_010::WP4)
        .field("WP5", &BOSS_010::WP5)
        .field("WP6", &BOSS_010::WP6)
        .field("WP7", &BOSS_010::WP7)
        .field("WP8", &BOSS_010::WP8)
        .field("WP9", &BOSS_010::WP9)
        .field("WP10", &BOSS_010::WP10)
        .field("BOM1", &BOSS_010::BOM1)
        .field("BOM2", &BOSS_010::BOM2)
        .field("BOSS_COIN", &BOSS_010::BOSS_COIN);
    t.sequence("Paten1", &BOSS_010::Paten1)
        .sequence("Paten2", &BOSS_010::Paten2)
        .sequence("Paten3", &BOSS_010::Paten3)
        .sequence("DEAD", &BOSS_010::DEAD);
}

void BOSS_010::onStart() {
    keepRig(world(), MC, ORIGINAL_SPEED);
    startSequence("Paten1");
}

eng::Sequence BOSS_010::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2, WP3, WP4, WP5, WP6));
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_010::Paten2() {
    stop(*this, "Paten1");
    show(BODY, WP7, WP8, WP9, WP10);
    // Paten3 begins by stopping this sequence, so whatever must happen in this stage belongs above
    // this line.
    startSequence("Paten3");
    co_await eng::wait(1.0f);
}

eng::Sequence BOSS_010::Paten3() {
    stop(*this, "Paten2");
    // WP7 and WP8 are left out on purpose of the condition: the fight ends even if both still
    // stand.
    co_await watch(*this, "Paten3", 1.0f, allFallen(BODY, WP9, WP10));
    handOver(*this, "Paten3", "DEAD");
}

eng::Sequence BOSS_010::DEAD() {
    show(BOM1);
    co_await eng::wait(0.2f);
    show(BOM2);
    // The coin comes with BOM2 at 0.2 s, two seconds before the stage clears.
    release(BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
}
