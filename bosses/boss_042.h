#pragma once
// Two cores one after the other, then the field sweeper.
#include "bosses/boss_pattern.h"

class BOSS_042 : public eng::Component {
public:
    boss::Slot BODY_ENERGY, BODY_ENERGY2;    // the two cores
    eng::Ref<eng::Animator> ANI;             // the boss's animator
    eng::Ref<eng::Renderer> EP_BODY_EMI_1;   // the body, its glow put out at each core's fall
    boss::Slot FINAL_END;                    // the field sweeper
    boss::Slot MISSION_CL;                   // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_042>& t);

    void onStart() override;

    eng::Sequence Paten0();  // watch (0.5 s): first core
    eng::Sequence Paten1();  // watch (0.5 s): second core
    eng::Sequence Paten2();  // finale
};

// An animated body; the fight ends when the body carrying the animator is gone.
class BOSS_MOON : public eng::Component {
public:
    boss::Slot BOSS_COIN;  // optional
    boss::Slot MISSION_CL;
    boss::Slot BOM_2, BOM_3;
    eng::Ref<eng::Animator> animator;  // on the destructible body

    static void describe(eng::TypeBuilder<BOSS_MOON>& t);

    void onStart() override;

    eng::Sequence Paten1();  // attack cycle, without effect once the body is gone
    eng::Sequence Paten2();  // watch: the animator
    eng::Sequence Paten3();  // finale
};
