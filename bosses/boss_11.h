#pragma once
// Three parts; their fall puts three weapons away.
#include "bosses/boss_pattern.h"

class BOSS_11 : public eng::Component {
public:
    boss::Slot WP1, WP2, WP3;  // parts
    boss::Slot WP4, WP5, WP6;  // weapons, hidden when the parts have fallen
    boss::Slot BOSS_COIN;      // coin reward, optional
    boss::Slot MISSION_CL;     // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_11>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: the three parts
    eng::Sequence Paten2();  // finale
};
