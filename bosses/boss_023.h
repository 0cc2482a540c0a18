#pragma once
// Two groups of parts; a part that moves back and forth joins the second.
#include "bosses/boss_pattern.h"
#include "effects/backgrounds.h"

class BOSS_023 : public eng::Component {
public:
    boss::Slot WP1, WP2;            // first group
    boss::Slot WP3, WP4;            // second group
    boss::Slot WP5;                 // the moving part, shown with the second group
    eng::Ref<BG_MOVE> BG_MOVE_WP5;  // the mover of WP5, enabled with it
    boss::Slot FINAL;               // final effect
    boss::Slot MISSION_CL;          // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_023>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: WP1, WP2
    eng::Sequence Paten2();  // watch (1.5 s): WP1 to WP5
    eng::Sequence Paten3();  // finale
};
