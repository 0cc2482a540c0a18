#pragma once
// Mid-stage gate: two groups of parts, then the wall opens and the rig flies on.
#include "bosses/boss_pattern.h"

class BOSS_028 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;              // the rig, found on start
    eng::Ref<eng::Animator> ANI;         // gets "DOWN" when the first group has fallen
    boss::Slot WP1, WP2, WP3, WP4;       // first group
    boss::Slot WALL;                     // the gate, hidden at the end
    boss::Slot WP_ALL2;                  // shown with the second group
    boss::Slot WP5, WP6, WP7, WP8, WP9;  // second group
    boss::Slot Bom1, Bom2, Bom3;         // finale explosions

    static void describe(eng::TypeBuilder<BOSS_028>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: first group
    eng::Sequence Paten2();  // watch: second group
    eng::Sequence DEAD();    // finale: opens the way
};
