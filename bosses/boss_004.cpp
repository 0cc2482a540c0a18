/*
 * Drives a boss fight as a relay of named sequences: each watch waits for one tier of parts to
 * fall, brings in what comes next and hands over. A timed animation opening runs beside the first
 * watch and takes no part in the relay. The finale shows the explosions and a coin, then clears
 * the stage.
 */
#include "bosses/boss_004.h"

using namespace boss;

void BOSS_004::describe(eng::TypeBuilder<BOSS_004>& t) {
    t.field("MC", &BOSS_004::MC)
        .field("ORIGINAL_SPEED", &BOSS_004::ORIGINAL_SPEED)
        .field("WP1", &BOSS_004::WP1)
        .field("WP2", &BOSS_004::WP2)
        .field("WP3", &BOSS_004::WP3)
        .field("WP4", &BOSS_004::WP4)
        .field("WP5", &BOSS_004::WP5)
        .field("WP6", &BOSS_004::WP6)
        .field("WP7", &BOSS_004::WP7)
        .field("WP8", &BOSS_004::WP8)
        .field("part1", &BOSS_004::part1)
        .field("part2", &BOSS_004::part2)
        .field("part3", &BOSS_004::part3)
        .field("BOM1", &BOSS_004::BOM1)
        .field("BOM2", &BOSS_004::BOM2)
        .field("BOSS_COIN", &BOSS_004::BOSS_COIN)
        .field("MISSION_CL", &BOSS_004::MISSION_CL);
    // startSequence, stop and handOver refer to sequences by these strings, so a renamed one has
    // to change here and at each call.
    t.sequence("Paten1", &BOSS_004::Paten1)
        .sequence("Paten2", &BOSS_004::Paten2)
        .sequence("Paten3", &BOSS_004::Paten3)
        .sequence("Paten4", &BOSS_004::Paten4)
        .sequence("Paten5", &BOSS_004::Paten5);
}

void BOSS_004::onCreate() { animator = object().getComponent<eng::Animator>(); }

void BOSS_004::onStart() {
    keepRig(world(), MC, ORIGINAL_SPEED);
    startSequence("Paten1");
    startSequence("Paten2");
}

// Runs by the clock alone: triggers at 0, 1 and 2 s, end at 4 s. Paten2 does not stop it, so an
// early fall of the first tier can fire boss_004_MIDLLE in the middle of it.
eng::Sequence BOSS_004::Paten1() {
    trigger(animator, "boss_004_START");
    co_await eng::wait(1.0f);
    trigger(animator, "boss_004_idle");
    co_await eng::wait(1.0f);
    trigger(animator, "boss_004_att1");
    co_await eng::wait(2.0f);
}

eng::Sequence BOSS_004::Paten2() {
    co_await watch(*this, "Paten2", 1.0f, allFallen(WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8));
    trigger(animator, "boss_004_MIDLLE");
    show(part1, part2);
    handOver(*this, "Paten2", "Paten3");
}

eng::Sequence BOSS_004::Paten3() {
    stop(*this, "Paten2");
    co_await watch(*this, "Paten3", 1.0f, allFallen(part1, part2));
    trigger(animator, "boss_004_ROTATE");
    show(part3);
    handOver(*this, "Paten3", "Paten4");
}

eng::Sequence BOSS_004::Paten4() {
    stop(*this, "Paten3");
    co_await watch(*this, "Paten4", 1.0f, allFallen(part3));
    handOver(*this, "Paten4", "Paten5");
}

// BOM2 and the coin follow BOM1 after 0.3 s, and the stage clears at 2.3 s.
eng::Sequence BOSS_004::Paten5() {
    show(BOM1);
    co_await eng::wait(0.3f);
    show(BOM2, BOSS_COIN);
    co_await eng::wait(2.0f);
    clearStage(MISSION_CL);
}
