#pragma once
// Three groups of parts; fallen parts of the last group are replaced; a water animator wakes at the end.
#include "bosses/boss_pattern.h"

class BOSs_99 : public eng::Component {
public:
    boss::Slot WP1;                     // first part
    boss::Slot WP2, WP3, WP4;           // shown when WP1 has fallen
    boss::Slot WP5, WP6, WP7;           // second group
    boss::Slot WP8, WP9, WP10;          // shown when the second group has fallen
    boss::Slot WP11, WP12, WP13;        // last group
    boss::Slot WP14, WP15, WP16;        // replacements of WP11, WP12, WP13
    boss::Slot WP17, WP18, WP19, WP20;  // not used
    eng::Ref<eng::Animator> WATER;      // enabled when the last group has fallen
    boss::Slot BOSS_COIN;               // coin reward, optional
    boss::Slot MISSION_CL;              // stage-clear object

    static void describe(eng::TypeBuilder<BOSs_99>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: WP1
    eng::Sequence Paten2();  // watch: second group
    eng::Sequence Paten3();  // watch (0.5 s): last group, with replacements
    eng::Sequence DEAD();    // finale
};
