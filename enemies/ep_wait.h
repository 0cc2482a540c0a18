#pragma once
// Ambush: after a wait the target's energy and guns switch on, a part spins
// briefly and the body rises into place.
#include "engine/engine.h"

class EP_WAIT : public eng::Component {
public:
    bool ROTATE_ON = false;                   // the spinning part is turning
    bool UP_ON = false;                       // the body is rising
    eng::Ref<eng::Transform> ROTATE_OBJ;      // the spinning part (optional)
    eng::Ref<eng::SceneObject> ENEGY_OBJ_1;   // the hittable part, inactive until armed (optional)
    eng::Ref<eng::SceneObject> BODY_OBJ_1;    // the body that rises (optional)
    eng::Ref<eng::SceneObject> MISSLE_OBJ_1;  // the guns, inactive until armed (optional)
    float WAIT_TIME = 2;                      // seconds from activation to arming
    float WAIT_TIME_1 = 0.8f;                 // seconds the part spins after arming

    static constexpr float kSpinRate = 333;   // degrees per second about the part's own x axis
    static constexpr float kRiseSpeed = 0.4f; // units per second
    static constexpr float kRestY = -0.02f;   // the body rises while its local y is at most this

    static void describe(eng::TypeBuilder<EP_WAIT>& t);

    void onActivate() override;
    void onStart() override;
    void onStep() override;

    eng::Sequence Paten1();  // wait, arm, spin, stop spinning

private:
};
