#pragma once
// The pause button "POUSE", which also carries the sound switch kept in the
// preference "AOUDIO_STOP", and the simple pause toggle POUSE_LOW.
#include <string>

#include "engine/engine.h"
#include "stage/pp_ctrl.h"

// ---- pause button and sound switch
class POUSE : public eng::Component {
public:
    eng::Ref<eng::SceneObject> PANNEL;                // the pause panel
    eng::Ref<eng::SceneObject> IMG_ON;                // sound icon: on
    eng::Ref<eng::SceneObject> IMG_OFF;               // sound icon: off
    std::string ON_OFF;                               // "AOUDIO_STOP" as last read
    eng::Ref<PP_CTRL> PP_C;                           // "PLAYER_CTRL", found on use
    eng::Ref<eng::TextLabel> NOW_Stage_NUMBER_TXT;    // the stage number
    eng::Ref<eng::TextLabel> NOW_Stage_NUMBER_1_TXT;  // its shadow
    bool POUSE_BUTTON = false;                        // this object pauses
    bool AOUDIO_STOP_BUTTON = false;                  // this object switches the sound

    static void describe(eng::TypeBuilder<POUSE>& t);

    void onStart() override;
    void onFrame() override;  // the back key toggles the pause like a tap
    void onPointerTap() override;

    eng::Sequence Paten1();  // freezes the game shortly after it starts (scene animations)

private:
    void togglePause();
    void toggleSound();
    void showSound(bool on);
};

// ---- simple pause toggle
class POUSE_LOW : public eng::Component {
public:
    eng::Ref<eng::SceneObject> PANNEL;  // the pause panel

    static void describe(eng::TypeBuilder<POUSE_LOW>& t);

    void onPointerDown() override;
};

namespace stage {
inline constexpr float kResumeTimeScale = 0.1f;          // the finger is up when the resume tap ends
}  // namespace stage
