/*
 * Guards a gate in mid-stage: two groups of parts are watched in turn, then the finale opens the
 * wall and lets the rig go on, so no stage is cleared here.
 */
#include "bosses/boss_028.h"

using namespace boss;

void BOSS_028::describe(eng::TypeBuilder<BOSS_028>& t) {
    t.field("MC", &BOSS_028::MC)
        .field("ANI", &BOSS_028::ANI)
        .field("WP1", &BOSS_028::WP1)
        .field("WP2", &BOSS_028::WP2)
        .field("WP3", &BOSS_028::WP3)
        .field("WP4", &BOSS_028::WP4)
        .field("WALL", &BOSS_028::WALL)
        .field("WP_ALL2", &BOSS_028::WP_ALL2)
        .field("WP5", &BOSS_028::WP5)
        .field("WP6", &BOSS_028::WP6)
        .field("WP7", &BOSS_028::WP7)
        .field("WP8", &BOSS_028::WP8)
        .field("WP9", &BOSS_028::WP9)
        .field("Bom1", &BOSS_028::Bom1)
        .field("Bom2", &BOSS_028::Bom2)
        .field("Bom3", &BOSS_028::Bom3);
    t.sequence("Paten1", &BOSS_028::Paten1).sequence("Paten2", &BOSS_028::Paten2).sequence("DEAD", &BOSS_028::DEAD);
}

void BOSS_028::onStart() {
    // Looked up once and kept, since DEAD needs it at the end to release the rig.
    MC = findRig(world());
    startSequence("Paten1");
}

eng::Sequence BOSS_028::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(WP1, WP2, WP3, WP4));
    show(WP_ALL2);
    trigger(ANI, "DOWN");
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_028::Paten2() {
    stop(*this, "Paten1");
    co_await watch(*this, "Paten2", 1.0f, allFallen(WP5, WP6, WP7, WP8, WP9));
    handOver(*this, "Paten2", "DEAD");
}

eng::Sequence BOSS_028::DEAD() {
    // The explosions are awaited first, so WALL is hidden only after that step, and the rig is
    // released last, when the way is open.
    co_await explode(0.2f, Bom1, Bom2, Bom3);
    hide(WALL);
    releaseRig(MC);
}
