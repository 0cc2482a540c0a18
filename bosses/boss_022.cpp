#include "bosses/boss_022.h"

using namespace boss;

void BOSS_022::describe(eng::TypeBuilder<BOSS_022>& t) {
    t.field("BOSS_022_ENERGY", &BOSS_022::BOSS_022_ENERGY)
        .field("ANI", &BOSS_022::ANI)
        .field("EE", &BOSS_022::EE)
        .field("BOSS_COIN", &BOSS_022::BOSS_COIN)
        .field("MISSION_CL", &BOSS_022::MISSION_CL);
    t.sequence("Paten1", &BOSS_022::Paten1).sequence("Paten2", &BOSS_022::Paten2);
}

void BOSS_022::onStart() { startSequence("Paten1"); }

eng::Sequence BOSS_022::Paten1() {
    // A core whose energy component is gone (destroyed with its object, or never set) is spent too.
    co_await watch(*this, "Paten1", 1.0f, EE == nullptr || EE->EP_ENEGY <= 0);
    trigger(ANI, "BOSS_022_DEAD");
    handOver(*this, "Paten1", "Paten2");
}

eng::Sequence BOSS_022::Paten2() {
    stop(*this, "Paten1");
    co_await eng::wait(4.0f);
    clearStage(MISSION_CL);
}
