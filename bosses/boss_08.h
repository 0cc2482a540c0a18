#pragma once
// A shell that opens and shuts over a core, a laser, and a last core.
#include "bosses/boss_pattern.h"

enum class BOSS08_STATE1 { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, WAIT = 4, DEAD = 5 };
constexpr int enumCount(BOSS08_STATE1) { return int(BOSS08_STATE1::DEAD) + 1; }

class BOSS_08 : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;     // the boss's animator
    BOSS08_STATE1 ES = BOSS08_STATE1::UP;  // LEFT opens the shell, RIGHT shuts it
    float EP_SPEED = 0;                    // the shell halves' speed
    eng::Ref<MAIN_CTRL> MC;                // the rig, found on start
    boss::Slot L_PART, R_PART;             // the shell halves
    boss::Slot MAIN_RAZER;                 // the laser, on for good after 8 s
    boss::Slot SPHERE_MISSLE;              // not used
    boss::Slot BODY_ENERGY;                // the core, shown while the shell moves
    boss::Slot LAST_BODY_ENERGY;           // the last core
    boss::Slot BOSS_COIN;                  // optional
    boss::Slot MISSION_CL;
    float ORIGINAL_SPEED = 0;

    static void describe(eng::TypeBuilder<BOSS_08>& t);

    void onStart() override;
    void onFrame() override;

    eng::Sequence Paten1();  // shell cycle
    eng::Sequence Paten2();  // laser
    eng::Sequence Paten3();  // watch: the last core
    eng::Sequence DEAD();    // finale
};
