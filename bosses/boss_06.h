#pragma once
// Three arms that turn over as their first parts fall, and a count of deaths
// that ends the fight.
#include "bosses/boss_pattern.h"

class BOSS_06 : public eng::Component {
public:
    static constexpr int kDeaths = 47;  // counted deaths that end the fight

    boss::Slot WP1, WP2, WP3;  // the opening group
    boss::Slot WP4, WP5, WP6, WP7, WP8, WP9, WP10, WP11, WP12, WP13, WP14, WP15, WP16, WP17, WP18, WP19, WP20,
        WP21, WP22, WP23, WP24, WP25, WP26, WP27, WP28, WP29, WP30, WP31, WP32, WP33, WP34, WP35, WP36, WP37, WP38;  // declared, not used
    int DEAD_NUMBER = 0;  // deaths counted by BOSS_06_wp
    boss::Slot FX, ALL0;
    boss::Slot ALL1, ALL2, ALL3;                   // the arms: left, centre, right
    boss::Slot ALL_WP_1, ALL_WP_2, ALL_WP_3;       // weapons of the turned arms
    boss::Slot SOLO_WP_1, SOLO_WP_2, SOLO_WP_3;    // first parts of the arms
    bool LEFT_ROTATE_ON = false, CENTER_ROTATE_ON = false, RIGHT_ROTATE_ON = false;
    eng::Ref<MAIN_CTRL> MC;    // the rig, found on start
    float ORIGINAL_SPEED = 0;  // its speed then
    boss::Slot BOM, COIN, BOSS_COIN, MISSION_CL;

    static void describe(eng::TypeBuilder<BOSS_06>& t);

    void onStart() override;
    void onStep() override;

    eng::Sequence Paten0();  // watch (2 s): the opening group
    eng::Sequence Paten1();  // arm watch, until the finale
    eng::Sequence Paten2();  // watch (2 s): the death count
    eng::Sequence Paten3();  // finale
};

// Counts one death of the boss's parts when its object first starts.
class BOSS_06_wp : public eng::Component {
public:
    eng::Ref<BOSS_06> BOSS06;

    static void describe(eng::TypeBuilder<BOSS_06_wp>& t);

    void onStart() override;
};
