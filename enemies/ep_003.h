#pragma once
// Path followers: a follower flies up to five waypoints in turn, each at its own
// speed; a group carrier keeps pace with the rig and owns the path frame a
// spawner can mirror; a helper stops the follower's animation at the end.
#include <array>

#include "engine/engine.h"
#include "stage/main_ctrl.h"

// ---- chases waypoint 1 ... 5 in turn, each leg ended by touching its waypoint
class EP_003 : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;               // not read
    float enemyMoveSpeed = 0;             // not read
    eng::Ref<eng::Transform> target_ALL;  // not read by the follower
    eng::Ref<eng::Transform> target01;    // the waypoints; each carries a trigger collider
    eng::Ref<eng::Transform> target02;
    eng::Ref<eng::Transform> target03;
    eng::Ref<eng::Transform> target04;
    eng::Ref<eng::Transform> target05;
    float target01_SPEED = 0;             // speed toward each waypoint
    float target02_SPEED = 0;
    float target03_SPEED = 0;
    float target04_SPEED = 0;
    float target05_SPEED = 0;
    float LIFETIME = 0;                   // not read
    bool LOOAT = false;                   // turn a body toward the path
    eng::Ref<eng::Transform> LOOAT_EP;    // the body to turn
    bool target01_ON = false;             // the leg being flown
    bool target02_ON = false;
    bool target03_ON = false;
    bool target04_ON = false;
    bool target05_ON = false;

    static constexpr int kLegs = 5;
    static constexpr float kFirstTurn = 55;  // leg 1 snaps the body onto the path
    static constexpr float kLaterTurn = 7;   // later legs turn it gradually

    static void describe(eng::TypeBuilder<EP_003>& t);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;

private:
    struct Leg {
        eng::Ref<eng::Transform>* waypoint;
        float* speed;
        bool* on;
    };
    std::array<Leg, kLegs> legs();
    void flyLeg(int index, const Leg& leg, float dt);
};

// ---- carries the group forward at the rig's speed; owns the mirrorable path frame
class EP_003_ASS : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;               // the rig, found on start
    bool STOP_ON = false;                 // keep pace with the rig
    eng::Ref<eng::Transform> target_ALL;  // the frame of the group's path

    static void describe(eng::TypeBuilder<EP_003_ASS>& t);

    void onStart() override;
    void onFrame() override;
};

// ---- stops a follower's animation when it reaches its last waypoint
class EP02_asiist : public eng::Component {
public:
    eng::Ref<eng::Transform> target05;  // the last waypoint
    eng::Ref<eng::Animator> ANI;

    static void describe(eng::TypeBuilder<EP02_asiist>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};
