#pragma once
// The small pieces stage scenes put on or beside a boss: the pooled burst
// launcher, the pop-up turret, the blinking eye, the rig hold, the seven-marker
// path follower and the allied object's energy. None knows which boss it serves.
#include <vector>

#include "bosses/boss_pattern.h"
#include "stage/ep_end.h"

// ---- pooled burst launcher: quiet and firing phases, the oldest copy reused
class BOSS_MISSLE_0 : public eng::Component {
public:
    boss::Slot missle;         // the missile template, an EP_MISSLE on it or a child
    float missle_DAMAGE = 0;   // written into the template as it is, no difficulty scaling
    float missle_SPEED = 33;
    float Shotrate = 0;        // seconds since the last shot
    float Shotinterval = 0;    // a shot is due once Shotrate exceeds it
    bool SHOT_ON = false;      // true during a firing phase
    float PATEN_WAIT_1 = 0;    // quiet phase
    float PATEN_WAIT_2 = 0;    // firing phase
private:
    std::vector<boss::Slot> bulletPool;
public:
    int bulletMaxCount = 10;
private:
    int curBulletIndex = 0;  // next slot to fire

public:
    static void describe(eng::TypeBuilder<BOSS_MISSLE_0>& t);

    void onStart() override;
    void onFrame() override;

    eng::Sequence SHOOT_Paten_1();

    const std::vector<boss::Slot>& pool() const { return bulletPool; }
};

// ---- pop-up turret: retracted, then raised with its weapon on
class BOSS_010_WP : public eng::Component {
public:
    float SPEED = 0;
    float WAIT1 = 0;                // seconds retracted
    float STOP_WAIT1 = 0;           // seconds raised
    eng::Ref<eng::Transform> WP1;   // the moving turret
    boss::Slot WP_MISSLE;           // its weapon
    boss::Slot WP_EG_BOX;           // shown while raised
    eng::Ref<eng::Transform> TP1;   // retracted position
    eng::Ref<eng::Transform> TP2;   // raised position
    bool UP = false;                // heading for TP2

    static void describe(eng::TypeBuilder<BOSS_010_WP>& t);

    void onStart() override;
    void onFrame() override;

    eng::Sequence Paten1();
};

// ---- blink: the eye squeezed shut, then open
class BOSs_038_EYE : public eng::Component {
public:
    float TIME_1 = 0.2f;  // seconds closed
    float TIME_2 = 2;     // seconds open

    static void describe(eng::TypeBuilder<BOSs_038_EYE>& t);

    void onStart() override;

    eng::Sequence Paten1();
};

// ---- holds the rig still for a boss scene; never lets it go itself
class BOSS_STOP : public eng::Component {
public:
    eng::Ref<MAIN_CTRL> MC;
    float ORIGINAL_SPEED = 0;

    static void describe(eng::TypeBuilder<BOSS_STOP>& t);

    void onStart() override;
};

// ---- follows seven markers once; the last one is used up on arrival
class CA_003 : public eng::Component {
public:
    float enemyMoveSpeed = 0;  // not used
    eng::Ref<eng::Transform> target01, target02, target03, target04, target05, target06, target07;
    float target01_SPEED = 0, target02_SPEED = 0, target03_SPEED = 0, target04_SPEED = 0, target05_SPEED = 0,
          target06_SPEED = 0, target07_SPEED = 0;
    float LIFETIME = 0;  // not used
    bool LOOAT = false;  // turn LOOAT_EP toward the direction of travel
    eng::Ref<eng::Transform> LOOAT_EP;
    bool target01_ON = false, target02_ON = false, target03_ON = false, target04_ON = false, target05_ON = false,
         target06_ON = false, target07_ON = false;

    static void describe(eng::TypeBuilder<CA_003>& t);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- an allied object that enemy fire wears down, with its bar
class CA_ENERGY : public eng::Component {
public:
    static constexpr float kHitLoss = 55;  // percent of the bar per hit

    boss::Slot PP;                            // the visual; its first renderer flashes
    boss::Slot monster_2;                     // destroyed with it; optional
    float PP_ENEGY = 100;                     // percent of a full bar
    float DAMAGE = 0;                         // not used
    eng::Ref<eng::Transform> PARANT_MC;       // not used
    boss::Slot bob;                           // explosion on death
    eng::Ref<eng::UiText> ProgressIndicator;  // energy in percent
    eng::Ref<eng::UiImage> LoadingBar;        // energy as a fill
    boss::Slot CANV;                          // the bar's canvas, shown at the first refresh
    float CL_TIME_LIMIT = 0;                  // when the missed-enemy counters are reset, once
    float CL_TIME = 0;                        // seconds since start
    bool CL_TIME_ON = false;                  // the reset has happened
    eng::Ref<::EP_END> EP_END;                // the two missed-enemy counters
    eng::Ref<::EP_END> EP_END_1;

    static void describe(eng::TypeBuilder<CA_ENERGY>& t);

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();  // hit flash
    eng::Sequence Paten2();  // bar refresh
};
