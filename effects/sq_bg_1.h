#pragma once
// Arena sequence: halts the rig when the play area reaches the arena, shakes
// the camera, and lets the rig fly on once the boss holder is switched off.
#include "engine/engine.h"
#include "stage/main_ctrl.h"

class SQ_BG_1 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;                  // the rig, found on start
    float ORIGINAL_SPEED = 0;                // the rig's speed saved on start
    eng::Ref<eng::Transform> PARANT_MC;      // the camera, found on start
    float INVOKE_WAIT = 0;                   // contact to shake start
    float INVOKE_WAIT2 = 0;                  // length of the shake
    eng::Ref<eng::SceneObject> KING;         // the arena's boss, animated from the contact
    eng::Ref<eng::SceneObject> KING_Father;  // the boss's holder; switched off, the rig flies on
    bool CAMERA_UP = false;                  // camera backing off
    bool CAMERA_DOWN = false;                // camera pushed forward (shake pulse)
    bool CAMERA_SPPED_RETURN_ON = false;     // the rig's speed has been restored
    bool Paten1_ON = false;                  // the arena sequence has started

    static void describe(eng::TypeBuilder<SQ_BG_1>& t);

    void onStart() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onFrame() override;

    eng::Sequence Paten0();  // wait, shake, wait, settle
    eng::Sequence Paten1();  // one shake pulse, looping

private:
    void CAMERA_SPPED_RETURN();  // the rig flies on at its saved speed
    void endShake();
};
