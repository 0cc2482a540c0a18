#pragma once
// Thirty-one parts, then a core.
#include "bosses/boss_pattern.h"

class BOSS_49 : public eng::Component {
public:
    boss::Slot PART_1, PART_2, PART_3, PART_4, PART_5, PART_6, PART_7, PART_8, PART_9,
        PART_10,  // armour, the first phase
        PART_11, PART_12, PART_13, PART_14, PART_15, PART_16, PART_17, PART_18, PART_19, PART_20, PART_21, PART_22,
        PART_23, PART_24, PART_25, PART_26, PART_27, PART_28, PART_29, PART_30, PART_31;
    boss::Slot BODY_ENERGY;   // the core, shown when the armour has fallen
    boss::Slot WP1;           // hidden in the finale
    boss::Slot BODY;          // hidden in the finale
    boss::Slot BOM;           // finale explosion
    boss::Slot BOSS_049_END;  // not used
    boss::Slot BOSS_COIN;     // coin reward, optional
    boss::Slot MISSION_CL;    // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_49>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: the armour
    eng::Sequence Paten2();  // watch: the core
    eng::Sequence DEAD();    // finale
};
