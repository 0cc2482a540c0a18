#pragma once
// Twenty parts; an escort wave joins once the first ten have fallen.
#include "bosses/boss_pattern.h"

class BOSS_032 : public eng::Component {
public:
    boss::Slot WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8, WP9, WP10;           // first ten, their fall brings the escorts
    boss::Slot WP11, WP12, WP13, WP14, WP15, WP16, WP17, WP18, WP19, WP20;  // the other ten
    boss::Slot ENEMY_PLANE_020_all_2, ENEMY_PLANE_020_all_3;                // escort waves, both needed
    boss::Slot BOSS_COIN;                                                   // coin reward, optional
    boss::Slot MISSION_CL;                                                  // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_032>& t);

    void onStart() override;

    eng::Sequence Paten0();  // side watch: first ten, escorts
    eng::Sequence Paten1();  // watch: all twenty
    eng::Sequence Paten2();  // finale
};
