#pragma once
// The failure panel "DEAD_PANNEL": on the plane's loss it pays the stage's coin
// score into the purse from the record as last saved, without stars or progress.
// It does not open once the clear panel has (and the clear panel does not open after it).
#include "engine/engine.h"

class DEAD_PANNEL : public eng::Component {
public:
    eng::Ref<eng::TextLabel> COIN_PLUS_TXT;           // the payout
    float COIN_TOTAL = 0;                             // purse after the payout
    eng::Ref<eng::SceneObject> POUSE;                 // the pause button, hidden ("POUSE" when not set)
    eng::Ref<eng::TextLabel> NOW_Stage_NUMBER_TXT;    // the stage number
    eng::Ref<eng::TextLabel> NOW_Stage_NUMBER_1_TXT;  // its shadow
    eng::Ref<eng::TextLabel> MISSION_FAIL_TXT;        // the failure title
    eng::Ref<eng::SceneObject> NO_TOUCH_BUTTON;       // the touch hint, moved out of view ("NO_TOUCH_BUTTON" when not set)
    eng::Ref<eng::Camera> Post;                       // camera whose post-processing goes off (the main camera when not set)
    bool Coin_EDIT = false;                           // apply COIN_EDIT_NUMBER
    float COIN_EDIT_NUMBER = 0;                       // extra payout factor

    static void describe(eng::TypeBuilder<DEAD_PANNEL>& t);

    void onActivate() override;
};

namespace stage {
inline constexpr float kOutOfViewX = 555;  // where the touch hint is parked
// The two end panels by name; whichever opens first is the stage's end, the other stays shut.
inline constexpr const char* kClearPanel = "MISSION_CLEAR";
inline constexpr const char* kFailurePanel = "DEAD_PANNEL";
}
