#pragma once
// Saves the rig's speed on start; nothing else.
#include "bosses/boss_pattern.h"

class BOSS_07 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;    // the rig, found on start
    float ORIGINAL_SPEED = 0;  // the rig's speed on start

    static void describe(eng::TypeBuilder<BOSS_07>& t);

    void onStart() override;
};
