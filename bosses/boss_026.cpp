/*
 * Fights a boss in two steps, the side part and then the centre, and gives the reward and clears
 * the stage in a third sequence.
 */
#include "bosses/boss_026.h"

using namespace boss;

void BOSS_026::describe(eng::TypeBuilder<BOSS_026>& t) {
    t.field("SIDE", &BOSS_026::SIDE)
        .field("CENTER", &BOSS_026::CENTER)
        .field("BOSS_COIN", &BOSS_026::BOSS_COIN)
        .field("MISSION_CL", &BOSS_026::MISSION_CL)
        .field("ANI", &BOSS_026::ANI);
    t.sequence("Paten1", &BOSS_026::Paten1).sequence("Paten2", &BOSS_026::Paten2).sequence("DEAD", &BOSS_026::DEAD);
}

void BOSS_026::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_026::Paten1() {
    co_await watch(*this, "Paten1", 1.0f, allFallen(SIDE));
    // CENTER is shown before the hand-over, because Paten2 goes on to watch whether it has fallen.
    show(CENTER);
    enable(ANI);
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_026::Paten2() {
    stop(*this, "Paten1");
    co_await watch(*this, "Paten2", 1.0f, allFallen(CENTER));
    handOver(*this, "Paten2", "DEAD");
}

eng::Sequence BOSS_026::DEAD() {
    show(BOSS_COIN);
    co_await eng::wait(1.0f);
    clearStage(MISSION_CL);
}
