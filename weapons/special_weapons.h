#pragma once
// Special weapons beside the player's launchers: the homing missile and its
// aiming head, a blinking weapon group, the short hit-effect hide, the beam's
// damage multiplier and width, and the hard-difficulty damage boost.
//
// Start order against the launchers (which arm their bullets on their own
// start): PP99_MANAGER triples the launcher's base damage when its object is
// created, which comes before any start, so the launcher scales and hands out
// the tripled value; should the launcher have started already, the bullets it
// armed are tripled as well. LINE_SCALE multiplies at its first physics step
// or frame, whichever comes first: after every start of the frame it went live
// in (the launchers' arming included) and before any contact is delivered.
#include "engine/engine.h"
#include "weapons/pp_missle.h"
#include "weapons/pp_missle_pool.h"

// ---- homing missile: locks the first enemy entering its trigger and turns toward it
class GUIDED_MISSLE_0 : public eng::Component {
public:
    eng::Ref<eng::Transform> target;  // the locked enemy, or none
    float enemyMoveSpeed = 10;        // flight speed
    bool ON = false;                  // set on a lock; not read

    static constexpr float kTurn = 11;  // turn rate factor

    static void describe(eng::TypeBuilder<GUIDED_MISSLE_0>& t);

    void onActivate() override;
    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- points its object at a homing missile's target
class LOOKAT : public eng::Component {
public:
    eng::Ref<GUIDED_MISSLE_0> GUIDE;
    eng::Ref<eng::Transform> target;  // not read

    static void describe(eng::TypeBuilder<LOOKAT>& t);

    void onFrame() override;
};

// ---- switches up to three weapon objects on and off in a fixed cycle
class PP_05_HIDE : public eng::Component {
public:
    float DESTROY_COUNT = 0;   // seconds on
    float DESTROY_COUNT2 = 0;  // seconds off
    eng::Ref<eng::SceneObject> WP1;
    eng::Ref<eng::SceneObject> WP2;
    eng::Ref<eng::SceneObject> WP3;

    static void describe(eng::TypeBuilder<PP_05_HIDE>& t);

    void onStart() override;

    eng::Sequence Paten1();

private:
    void show(bool on);
};

// ---- switches its object off 0.2 s after each activation
class HIDE : public eng::Component {
public:
    static constexpr float kDelay = 0.2f;

    static void describe(eng::TypeBuilder<HIDE>& t);

    void onActivate() override;
    void Destroy1();
};

// ---- multiplies up to three beam bullets' damage once and shapes the beam's width
class LINE_SCALE : public eng::Component {
public:
    eng::Ref<eng::SceneObject> LINE;  // carries the beam's line renderer
    float MULTY = 0;                  // damage factor
    eng::Ref<PP_MISSLE> wp1;
    eng::Ref<PP_MISSLE> wp2;
    eng::Ref<PP_MISSLE> wp3;
    float SCALE_1 = 0;                // first width key: position along the line ...
    float SCALE_1_1 = 0;              // ... and width there
    float SCALE_2 = 0;                // second width key
    float SCALE_2_1 = 0;

    static void describe(eng::TypeBuilder<LINE_SCALE>& t);

    void onCreate() override { multiplied_ = false; }
    void onStart() override;
    void onStep() override { multiplyOnce(); }
    void onFrame() override { multiplyOnce(); }

private:
    void multiplyOnce();
    bool multiplied_ = false;
};

// ---- on hard difficulty, triples one level-scaled launcher's base damage
class PP99_MANAGER : public eng::Component {
public:
    eng::Ref<PP_MISSLE_0> P_M_0;

    static constexpr float kHardFactor = 3;

    static void describe(eng::TypeBuilder<PP99_MANAGER>& t);

    void onCreate() override;
    void onStart() override;

private:
    void boostOnce();
    bool boosted_ = false;
};
