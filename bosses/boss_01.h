#pragma once
// The swaying gunship: a body that sways from side to side, a turret that
// tracks the player, four parts, and a sinking finale.
#include "bosses/boss_pattern.h"

enum class EP_STATE1 { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, DEAD = 4 };
constexpr int enumCount(EP_STATE1) { return int(EP_STATE1::DEAD) + 1; }
enum class SHOOT_STATE1 { SHOOT = 0, SHOOT_WAIT = 1 };
constexpr int enumCount(SHOOT_STATE1) { return int(SHOOT_STATE1::SHOOT_WAIT) + 1; }

class BOSS01 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;                        // the rig, found on start and held
    float ORIGINAL_SPEED = 0;                      // the rig's speed on start
    eng::Ref<eng::Transform> OBJ_1;                // the moving body
    eng::Ref<eng::Transform> OBJ_2;                // the turret, facing the player
    eng::Ref<eng::Transform> OBJ_3, OBJ_4, OBJ_5, OBJ_6;  // the four parts
    boss::Slot HIDDEN_OBJ_1;                       // revealed once OBJ_3 and OBJ_4 have fallen
    bool ON = false;                               // finale latch
    bool READY_ON = true;                          // during the entrance
    float EP_SPEED = 0;                            // sway speed, also the sinking's
    float rotationSpeed = 0;                       // banking rate
    EP_STATE1 ES = EP_STATE1::UP;                  // movement
    SHOOT_STATE1 SS = SHOOT_STATE1::SHOOT;         // set by the fire cycles, read by nobody
    eng::Ref<eng::Transform> PP_TARGET;            // the player plane, found on start
    boss::Slot WP_1, WP_2, WP_3, WP_4, WP_5, WP_6;  // weapons; WP_5 and WP_6 are not switched
    boss::Slot BOM;                                // explosion template, copied in the finale
    boss::Slot PP_;                                // wreck template, copied in the finale
    boss::Slot BOSS_COIN;                          // coin reward, optional
    boss::Slot MISSION_CL;                         // stage-clear object

    static void describe(eng::TypeBuilder<BOSS01>& t);

    void onStart() override;
    void onStep() override;

    eng::Sequence READY_PATEN1();   // entrance
    eng::Sequence Paten1();         // sway cycle
    eng::Sequence SHOOT_Paten_1();  // fire cycle the boss never starts itself
    eng::Sequence SHOOT_Paten_2();  // fire cycle
    eng::Sequence DEAD_Paten_1();   // finale
};
