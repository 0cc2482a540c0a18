#pragma once
// One core, watched through its energy rather than its object.
#include "bosses/boss_pattern.h"
#include "enemies/ep_energy.h"

class BOSS_022 : public eng::Component {
public:
    float BOSS_022_ENERGY = 0;    // not used
    eng::Ref<eng::Animator> ANI;  // gets "BOSS_022_DEAD" when the core is spent
    eng::Ref<EP_ENERGY> EE;       // the core's energy
    boss::Slot BOSS_COIN;         // not used
    boss::Slot MISSION_CL;        // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_022>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: the core's energy
    eng::Sequence Paten2();  // finale
};
