#pragma once
// Two-state oscillator: the body moves back for 11 s and forward for 11 s, over
// and over, while its gun faces the player; losing the gun stops it for good.
#include "enemies/ep_state.h"
#include "engine/engine.h"

class EP_002 : public eng::Component {
public:
    eng::Ref<eng::Transform> OBJ_1;      // the moving body, which carries an animator
    eng::Ref<eng::Transform> OBJ_2;      // the gun that faces the player; its loss stops the pattern
    eng::Ref<eng::Transform> OBJ_3;      // not read
    eng::Ref<eng::Transform> OBJ_4;      // not read
    eng::Ref<eng::Transform> OBJ_5;      // not read
    bool ON = true;                      // not read
    float EP_SPEED = 0;                  // speed of the body
    EP_STATE ES = EP_STATE::UP;          // UP: backward, DOWN: forward
    SHOOT_STATE SS = SHOOT_STATE::SHOOT; // held, not read
    eng::Ref<eng::Transform> PP_TARGET;  // "PLAYER_PLANE", found on start
    eng::Ref<eng::SceneObject> WP_1;     // not read
    eng::Ref<eng::SceneObject> WP_2;
    eng::Ref<eng::SceneObject> WP_3;
    eng::Ref<eng::SceneObject> WP_4;

    static constexpr float kPhase = 11;  // seconds of each direction

    static void describe(eng::TypeBuilder<EP_002>& t);

    void onStart() override;
    void onStep() override;

    eng::Sequence Paten1();  // one back-and-forth cycle

private:
    void setBodyAnimator(bool on);
};
