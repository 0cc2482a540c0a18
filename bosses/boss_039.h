#pragma once
// Two groups of parts; the animator wakes with the second.
#include "bosses/boss_pattern.h"

class BOSS_039 : public eng::Component {
public:
    boss::Slot WP1, WP2;          // first group
    boss::Slot WP3, WP4, WP5;     // second group
    boss::Slot BOSS_COIN;         // coin reward
    boss::Slot MISSION_CL;        // stage-clear object
    eng::Ref<eng::Animator> ANI;  // enabled with the second group

    static void describe(eng::TypeBuilder<BOSS_039>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: first group
    eng::Sequence Paten2();  // watch: second group
    eng::Sequence Paten3();  // finale
};
