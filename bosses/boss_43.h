#pragma once
// Three groups of three parts, each shown when the one before has fallen.
#include "bosses/boss_pattern.h"

class BOSS_43 : public eng::Component {
public:
    boss::Slot WP1, WP2, WP3;  // first group
    boss::Slot WP4, WP5, WP6;  // second group
    boss::Slot WP7, WP8, WP9;  // third group
    boss::Slot BOSS_COIN;      // coin reward, optional
    boss::Slot MISSION_CL;     // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_43>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: first group
    eng::Sequence Paten2();  // watch: second group
    eng::Sequence Paten3();  // watch: third group
    eng::Sequence Paten4();  // finale
};
