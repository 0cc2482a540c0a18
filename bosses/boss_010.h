#pragma once
// Six parts, then a body with four more parts of which two may survive.
#include "bosses/boss_pattern.h"

class BOSS_010 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;                   // the rig, found on start
    float ORIGINAL_SPEED = 0;                 // the rig's speed on start
    boss::Slot BODY;                          // the body, shown after the first six parts
    boss::Slot MISSION_CL;                    // stage-clear object
    boss::Slot WP1, WP2, WP3, WP4, WP5, WP6;  // first group
    boss::Slot WP7, WP8;                      // shown with the body, not required to fall
    boss::Slot WP9, WP10;                     // shown with the body, required
    boss::Slot BOM1, BOM2;                    // finale explosions
    boss::Slot BOSS_COIN;                     // coin reward

    static void describe(eng::TypeBuilder<BOSS_010>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: first six parts
    eng::Sequence Paten2();  // shows the body and its parts, once
    eng::Sequence Paten3();  // watch: body, WP9, WP10
    eng::Sequence DEAD();    // finale
};
