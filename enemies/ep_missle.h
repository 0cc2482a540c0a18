#pragma once
// Enemy missiles and their launchers: the spawned missile, the burst launcher,
// the switched launcher, the pre-made missile and its volley launcher, the
// speed override, the energy-setting projectile and the empty marker.
#include "engine/engine.h"
#include "stage/main_ctrl.h"

// ---- the spawned missile, tagged "EP_MISSLE"; the player reads its DAMAGE
class EP_MISSLE : public eng::Component {
public:
    float SPEED = 0;          // along its own forward axis
    float DAMAGE = 0;         // the player's loss on contact
    bool DESTROY_NO = false;  // never removed, never levelled, not kept above ground

    static constexpr float kLift = 16;  // ground guard, units per second upwards

    static void describe(eng::TypeBuilder<EP_MISSLE>& t);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- burst launcher: quiet and firing phases, one new missile per interval
class EP_MISSLE_0 : public eng::Component {
public:
    eng::Ref<eng::SceneObject> missle;  // the missile template
    float missle_DAMAGE = 20;           // scaled on start
    float missle_SPEED = 4;             // scaled on start
    float Shotrate = 0;                 // time since the last shot
    float Shotinterval = 0;             // a shot is due once Shotrate exceeds it
    bool SHOT_ON = false;               // true during a firing phase
    float PATEN_WAIT_1 = 0;             // quiet phase
    float PATEN_WAIT_2 = 0;             // firing phase
    bool CHILD = false;                 // missiles move with the launcher
    eng::Ref<MAIN_CTRL> PARANT_MCTRL;   // held, not read

    static void describe(eng::TypeBuilder<EP_MISSLE_0>& t);

    void onStart() override;
    void onActivate() override;
    void onStep() override;

    eng::Sequence SHOOT_Paten_1();  // one quiet and one firing phase

private:
    eng::Ref<EP_MISSLE> missle_EP_MISSLE;  // the template's missile component
};

// ---- switched launcher: one weapon object on and off in a cycle
class EP_MISSLE_0_HIDE : public eng::Component {
public:
    eng::Ref<eng::SceneObject> missle;  // the weapon object itself
    float missle_DAMAGE = 0;            // scaled on start
    float PATEN_WAIT_1 = 0;             // off time
    float Shotinterval = 0;             // on time
    float missle_SPEED = 33;            // scaled on start

    static void describe(eng::TypeBuilder<EP_MISSLE_0_HIDE>& t);

    void onStart() override;
    void onActivate() override;

    eng::Sequence SHOOT_Paten_1();

private:
};

// ---- pre-made missile that takes its damage from the player's energy itself
class EP_MISSLE_HIDE : public eng::Component {
public:
    float SPEED = 0;
    float DAMAGE = 0;
    bool DESTROY_NO = false;

    static constexpr float kLift = 8;

    static void describe(eng::TypeBuilder<EP_MISSLE_HIDE>& t);

    void onCreate() override;
    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- volley launcher: its ten pre-made missiles one after another, repeatedly
class EP_MISSLE_HIDE_0 : public eng::Component {
public:
    eng::Ref<eng::SceneObject> missle;  // not read
    float missle_DAMAGE = 0;
    float missle_SPEED = 4;
    float Shotrate = 0;
    float Shotinterval = 0;             // gap between two missiles of a volley
    bool SHOT_ON = false;               // scene switch for the second launch path
    float PATEN_WAIT_1 = 0;             // pause before each volley
    float PATEN_WAIT_2 = 0;             // not read
    bool CHILD = false;
    bool missle_COUNT_on = false;       // set after each launch
    eng::Ref<eng::SceneObject> missle_1;
    eng::Ref<eng::SceneObject> missle_2;
    eng::Ref<eng::SceneObject> missle_3;
    eng::Ref<eng::SceneObject> missle_4;
    eng::Ref<eng::SceneObject> missle_5;
    eng::Ref<eng::SceneObject> missle_6;
    eng::Ref<eng::SceneObject> missle_7;
    eng::Ref<eng::SceneObject> missle_8;
    eng::Ref<eng::SceneObject> missle_9;
    eng::Ref<eng::SceneObject> missle_10;

    static constexpr int kVolley = 10;

    static void describe(eng::TypeBuilder<EP_MISSLE_HIDE_0>& t);

    void onStart() override;
    void onActivate() override;
    void onStep() override;

    eng::Sequence SHOOT_Paten_1();  // one volley

private:
    eng::Ref<eng::SceneObject>* slot(int i);  // missle_1 .. missle_10 by index 0..9
    void launch(eng::SceneObject& m);
};

// ---- replaces one burst launcher's speed shortly after activation
class EP_MISSLE_MOVE : public eng::Component {
public:
    eng::Ref<EP_MISSLE_0> EP_MISSLE_0_1;
    float SPEED = 8;

    static void describe(eng::TypeBuilder<EP_MISSLE_MOVE>& t);

    void onActivate() override;

    eng::Sequence Paten1();
};

// ---- projectile that sets a touched target's energy to a fixed value
class EP_MISSLE_LIFE : public eng::Component {
public:
    eng::Ref<eng::SceneObject> HIT;  // hit effect
    bool DESTROY_NO = false;
    float EP_ENEGY_POINT = 0;        // the energy it gives a target

    static void describe(eng::TypeBuilder<EP_MISSLE_LIFE>& t);

    void onCreate() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- component without fields or behaviour
class EP_MISSLE_00 : public eng::Component {
public:
    static void describe(eng::TypeBuilder<EP_MISSLE_00>&) {}
};
