#pragma once
// Twenty parts; a group joins as soon as one of the first three falls.
#include "bosses/boss_pattern.h"

class BOSS_30 : public eng::Component {
public:
    boss::Slot WP1, WP2, WP3;  // the first of these to fall brings ALL1
    boss::Slot WP4, WP5, WP6, WP7, WP8, WP9, WP10, WP11, WP12, WP13, WP14, WP15, WP16, WP17, WP18, WP19,
        WP20;               // the other parts
    boss::Slot ALL1;        // joins early
    boss::Slot ALL2;        // not used
    boss::Slot BOSS_COIN;   // coin reward, optional
    boss::Slot MISSION_CL;  // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_30>& t);

    void onStart() override;

    eng::Sequence Paten1();   // watch: all twenty
    eng::Sequence Paten2();   // finale
    eng::Sequence Paten11();  // side watch: any of the first three
};
