#pragma once
// A timed fight: the stage clears 53 s after the boss starts, whatever happens to its parts.
#include "bosses/boss_pattern.h"

class BOSS_CRYSTAL : public eng::Component {
public:
    static constexpr float kFightSeconds = 53;  // nothing the player does shortens the fight

    boss::Slot MISSION_CL;           // stage-clear object
    eng::Ref<eng::Animator> SQ_010;  // enabled on start

    static void describe(eng::TypeBuilder<BOSS_CRYSTAL>& t);

    void onStart() override;

    eng::Sequence Paten1();  // waits out the fight
};
