#pragma once
// Twelve parts.
#include "bosses/boss_pattern.h"

class BOSS_033 : public eng::Component {
public:
    boss::Slot WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8, WP9, WP10, WP11, WP12;  // parts
    boss::Slot ALL1, ALL2;                                                     // not used
    boss::Slot BOSS_COIN;                                                      // coin reward, optional
    boss::Slot MISSION_CL;                                                     // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_033>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: all twelve
    eng::Sequence Paten2();  // finale
};
