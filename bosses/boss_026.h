#pragma once
// A side part, then the centre, which wakes the animator.
#include "bosses/boss_pattern.h"

class BOSS_026 : public eng::Component {
public:
    boss::Slot SIDE;              // first to fall
    boss::Slot CENTER;            // shown when the side has fallen
    boss::Slot BOSS_COIN;         // coin reward, optional
    boss::Slot MISSION_CL;        // stage-clear object
    eng::Ref<eng::Animator> ANI;  // enabled with the centre

    static void describe(eng::TypeBuilder<BOSS_026>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: side
    eng::Sequence Paten2();  // watch: centre
    eng::Sequence DEAD();    // finale
};
