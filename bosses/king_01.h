#pragma once
// The turntable: four faces of three weapons, each presented by a quarter
// turn once the face before it has fallen, then a core; a mid-stage boss.
#include "bosses/boss_pattern.h"

enum class KING01_STATE { T0 = 0, T1 = 1, T2 = 2, T3 = 3, T4 = 4, T5 = 5, T_END = 6 };
constexpr int enumCount(KING01_STATE) { return int(KING01_STATE::T_END) + 1; }

class KING_01 : public eng::Component {
public:
    eng::Ref<eng::Animator> animator, animator_BODY;
    KING01_STATE KS = KING01_STATE::T0;  // which face is turned toward the player
    boss::Slot BODY;                     // the body that turns
    float ROTATE_SPEED = 33;             // a fifth of the turning rate
    boss::Slot ROTATE_BODY;              // carries the spinner switched on with the core
    eng::Ref<MAIN_CTRL> MC;              // the rig, found when the boss has fallen
    boss::Slot wp1, wp2, wp3, wp4, wp5, wp6, wp7, wp8, wp9, wp10, wp11, wp12;  // four faces
    boss::Slot wp13;                                                           // the core
    boss::Slot KING;  // not used
    boss::Slot MAP;   // its animator starts when the boss has fallen

    static void describe(eng::TypeBuilder<KING_01>& t);

    void onStart() override;
    void onStep() override;

    void STOP();  // stops Paten5 ... Paten1

    eng::Sequence Paten0();  // opening
    eng::Sequence Paten1();  // watch: first face
    eng::Sequence Paten2();  // watch: second face
    eng::Sequence Paten3();  // watch that tests after its wait: third face
    eng::Sequence Paten4();  // watch: fourth face
    eng::Sequence Paten5();  // watch: the core; the stage flies on
};
