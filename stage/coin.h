#pragma once
// Coins: the pickup that adds to the stage's coin score, the drift and pull of
// a coin toward the plane, coin piles, the stage timer and the diagnostic
// coin button.
#include "engine/engine.h"

// ---- the pickup collider of a coin, a child of the coin's root
class COIN : public eng::Component {
public:
    float COIN_PLUS = 0;  // added to COIN_SCORE when taken

    static void describe(eng::TypeBuilder<COIN>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- the coin's root: drifts back, is pulled toward a plane inside its larger trigger, expires
class COIN_CTRL : public eng::Component {
public:
    eng::Ref<eng::Transform> target;  // the plane being pulled toward
    float enemyMoveSpeed = 5;         // pull speed
    float DOWNSPEED = 0;              // backward drift speed
    float Destroy_TIME = 8;           // life time in seconds

    static void describe(eng::TypeBuilder<COIN_CTRL>& t);

    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;

    void Destroy1();  // removes the coin
};

// ---- the stage timer
class COIN_MANAGER : public eng::Component {
public:
    eng::Ref<eng::TextLabel> TIME_SCORE_TXT;  // "TIME_TEXT", found on start
    float TIME_SCORE = 0;                     // seconds of the stage

    static void describe(eng::TypeBuilder<COIN_MANAGER>& t);

    void onStart() override;
    void onFrame() override;
};

// ---- a coin pile whose value is set shortly after its sequence starts
class COIN_MANY : public eng::Component {
public:
    eng::Ref<eng::SceneObject> Coin;  // holds the pile's COIN
    int MANY_COIN_PLUS = 0;           // the pile's value

    static void describe(eng::TypeBuilder<COIN_MANY>& t);

    eng::Sequence MANY_COIN_TR();  // started by scene animations
};

// ---- diagnostic button: adds coins to the purse
class COIN_PLUS_TEST : public eng::Component {
public:
    static constexpr float kGift = 10000;

    static void describe(eng::TypeBuilder<COIN_PLUS_TEST>&) {}

    void onPointerTap() override;
};
