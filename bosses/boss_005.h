#pragma once
// The animated head bosses: an animator plays the attacks, the head is the
// one part to fall; each has a harder variant.
#include "bosses/boss_pattern.h"

class BOSS_005 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;    // the rig, found on every activation
    float ORIGINAL_SPEED = 0;  // the rig's speed then
    boss::Slot MISSION_CL;     // stage-clear object
    boss::Slot HEAD;           // the part whose fall ends the fight
    boss::Slot BOM1, BOM2, BOM3;
    bool SECOND = false;  // the harder variant adds the all-out attack
private:
    eng::Ref<eng::Animator> animator;  // on the boss's own object, looked up on creation
public:
    static void describe(eng::TypeBuilder<BOSS_005>& t);

    void onCreate() override;
    void onActivate() override;

    eng::Sequence Paten1();      // idle opening
    eng::Sequence Paten1_1();    // attack cycle
    eng::Sequence Paten2();      // watch: the head
    eng::Sequence BATTLE_END();  // finale
};

class BOSS_009 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;    // not used
    float ORIGINAL_SPEED = 0;  // not used
private:
    eng::Ref<eng::Animator> animator;  // on the boss's own object, looked up on creation
public:
    boss::Slot HEAD;  // hidden for the opening, so it cannot fall before
    boss::Slot BOM1, BOM2, BOM3;
    eng::Ref<eng::Animator> SQ_QUEEN;  // the companion, sent off in the finale
    boss::Slot MISSION_CL;
    bool SECOND = false;   // the harder variant
    boss::Slot SECOND_WP;  // its extra weapons

    static void describe(eng::TypeBuilder<BOSS_009>& t);

    void onCreate() override;
    void onStart() override;

    eng::Sequence Paten0();  // opening
    eng::Sequence Paten1();  // attack cycle
    eng::Sequence Paten2();  // watch: the head
    eng::Sequence Paten3();  // finale
};
