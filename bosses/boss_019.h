#pragma once
// Two groups of parts; a group of weapons joins between them.
#include "bosses/boss_pattern.h"

class BOSS_019 : public eng::Component {
public:
    boss::Slot WP1, WP2, WP3, WP4, WP5, WP6, WP7;                   // first group
    boss::Slot WP8, WP9, WP10, WP11, WP12, WP13, WP14, WP15, WP16;  // second group
    boss::Slot all;                                                 // shown when the first group has fallen
    boss::Slot BOSS_COIN;                                           // coin reward
    boss::Slot MISSION_CL;                                          // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_019>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: first group
    eng::Sequence Paten2();  // watch: second group
    eng::Sequence DEAD();    // finale
};
