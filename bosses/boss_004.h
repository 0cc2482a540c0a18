#pragma once
// Three tiers of parts under an animator: eight parts, then two, then one.
#include "bosses/boss_pattern.h"

class BOSS_004 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;    // the rig, found on start
    float ORIGINAL_SPEED = 0;  // the rig's speed on start
private:
    eng::Ref<eng::Animator> animator;  // on the boss's own object, looked up on creation
public:
    boss::Slot WP1, WP2, WP3, WP4, WP5, WP6, WP7, WP8;  // first tier
    boss::Slot part1, part2;                            // second tier, shown by the first tier's fall
    boss::Slot part3;                                   // third tier
    boss::Slot BOM1, BOM2;                              // finale explosions
    boss::Slot BOSS_COIN;                               // coin reward, optional
    boss::Slot MISSION_CL;                              // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_004>& t);

    void onCreate() override;
    void onStart() override;

    eng::Sequence Paten1();  // opening animation, once
    eng::Sequence Paten2();  // watch: first tier
    eng::Sequence Paten3();  // watch: second tier
    eng::Sequence Paten4();  // watch: third tier
    eng::Sequence Paten5();  // finale
};
