#pragma once
// The segmented trains: each segment's mover chases a closed course of up to
// 28 markers, and the train boss blows the stopped train up two segments at a
// time from one end to the other.
#include <vector>

#include "bosses/boss_pattern.h"

// ---- a segment's mover
class BOSS_03 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;           // the rig, found on start
    float enemyMoveSpeed = 0;         // not used
    eng::Ref<eng::Transform> target;  // the marker being chased
    eng::Ref<eng::Transform> target01, target02, target03, target04, target05, target06, target07,
        target08, target09, target10, target11, target12, target13, target14,
        target15, target16, target17, target18, target19, target20, target21,
        target22, target23, target24, target25, target26, target27, target28;  // the course; after target28 comes target01
    float target01_SPEED = 0;  // toward every marker
    float target02_SPEED = 0, target03_SPEED = 0, target04_SPEED = 0, target05_SPEED = 0, target06_SPEED = 0, target07_SPEED = 0, target08_SPEED = 0, target09_SPEED = 0;  // not used
    float LIFETIME = 0;          // not used
    float PATTEN_IDLE_TIME = 0;  // not used
    bool LOOAT = false;          // turn LOOAT_EP toward the travel
    eng::Ref<eng::Transform> LOOAT_EP;
    eng::Ref<eng::Transform> LOOAT_EP_1;  // turned whenever it is set
    bool STOP_ON = false;                 // rides along with the rig
    bool RIGHT_ON = false, LEFT_ON = false;  // not used
    bool target01_ON = false, target02_ON = false, target03_ON = false, target04_ON = false, target05_ON = false, target06_ON = false, target07_ON = false, target08_ON = false, target09_ON = false;  // not used
    bool RIGHT = false, LEFT = false;  // not used

    static void describe(eng::TypeBuilder<BOSS_03>& t);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

namespace boss {

// One step of a train's finale: an explosion freed and shown, the objects of
// the listed movers hidden, then a wait.
struct Blast {
    Slot explosion;
    std::vector<int> movers;  // indices into the train's movers
    float wait;
};
void stopTrain(const std::vector<eng::Ref<BOSS_03>>& movers);  // every mover's speed to 0
// Runs the steps in order; the coin reward is freed in the last one, before its wait.
eng::Sequence blowUp(const std::vector<eng::Ref<BOSS_03>>& movers, const Slot& coin, std::vector<Blast> steps);

}  // namespace boss

// ---- the train that falls with all eighteen segments
class BOSS_03_01 : public eng::Component {
public:
    boss::Slot EP_BG_1, EP_BG_2, EP_BG_3, EP_BG_4, EP_BG_5, EP_BG_6, EP_BG_7, EP_BG_8, EP_BG_9,
        EP_BG_10, EP_BG_11, EP_BG_12, EP_BG_13, EP_BG_14, EP_BG_15, EP_BG_16, EP_BG_17, EP_BG_18;  // destructible segments
    std::vector<eng::Ref<BOSS_03>> EP_BG_STOP;  // the movers, at least 19
    boss::Slot BOM_1, BOM_2, BOM_3, BOM_4, BOM_5, BOM_6, BOM_7, BOM_8, BOM_9;  // explosions
    boss::Slot BOSS_COIN;               // coin reward
    boss::Slot MISSION_CL;              // stage-clear object
    bool DOWN = false;                  // set by the scene or an animation: the train sinks, turning
    eng::Ref<eng::Animator> animator;   // not used

    static void describe(eng::TypeBuilder<BOSS_03_01>& t);

    void onStart() override;
    void onFrame() override;

    eng::Sequence Paten1();  // watch: every segment
    eng::Sequence DEAD();    // finale
};

// ---- the train that falls with its head
class BOSS_17 : public eng::Component {
public:
    boss::Slot EP_BG_0;  // the head
    boss::Slot EP_BG_1, EP_BG_2, EP_BG_3, EP_BG_4, EP_BG_5, EP_BG_6, EP_BG_7, EP_BG_8,
        EP_BG_9, EP_BG_10, EP_BG_11, EP_BG_12, EP_BG_13, EP_BG_14, EP_BG_15, EP_BG_16;  // body segments, need not fall
    std::vector<eng::Ref<BOSS_03>> EP_BG_STOP;  // the movers, at least 17
    boss::Slot BOM_1, BOM_2, BOM_3, BOM_4, BOM_5, BOM_6, BOM_7, BOM_8;  // explosions
    boss::Slot BOSS_COIN;
    boss::Slot MISSION_CL;

    static void describe(eng::TypeBuilder<BOSS_17>& t);

    void onStart() override;

    eng::Sequence Paten1();  // watch: the head
    eng::Sequence DEAD();    // finale
};
