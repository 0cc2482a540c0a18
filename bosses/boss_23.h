#pragma once
// The walkers: a large body on a course of thirteen markers, a ground loop
// and a side course in turn; the first also flies a loop with its core hidden,
// the second runs away at the end.
#include "bosses/boss_pattern.h"

enum class BOSS23_STATE { T1 = 0, T2, T3, T4, T11, T22, T33, T44, T111, T222, T333, T444, T555 };
constexpr int enumCount(BOSS23_STATE) { return int(BOSS23_STATE::T555) + 1; }
// Declared with the same values; the second walker uses the one above.
enum class BOSS36_STATE { T1 = 0, T2, T3, T4, T11, T22, T33, T44, T111, T222, T333, T444, T555 };

namespace boss {

// What both walkers hold and do alike: the course, the gait and the body's turning.
struct Walker {
    BOSS23_STATE BS23 = BOSS23_STATE::T1;  // the marker being walked to
    int patten_COUNT = 0;                  // arrivals at target01 since the last side course
    eng::Ref<eng::Animator> animator;      // on the boss's own object, looked up on creation
    Slot BODY;                             // the body that turns
    Slot BODY_ENERGY;                      // the core; its fall ends the fight
    eng::Ref<eng::Transform> target01, target02, target03, target04;      // ground loop
    eng::Ref<eng::Transform> target11, target22, target33, target44;      // side course
    eng::Ref<eng::Transform> target111, target222, target333, target444;  // flight loop
    eng::Ref<eng::Transform> target555;                                   // landing
    float target01_SPEED = 0, target02_SPEED = 0, target03_SPEED = 0, target04_SPEED = 0, target11_SPEED = 0,
          target22_SPEED = 0, target33_SPEED = 0, target44_SPEED = 0, target111_SPEED = 0, target222_SPEED = 0,
          target333_SPEED = 0, target444_SPEED = 0, target555_SPEED = 0;
    bool target01_ON = false, target02_ON = false, target03_ON = false, target04_ON = false, target11_ON = false,
         target22_ON = false, target33_ON = false, target44_ON = false;  // declared, not used
    bool LEFT_ROTATE_ON = false;  // which way the body turns; toggled at target02
    bool FLY_ROTATE_ON = false;   // the spin of the flight loop
    Slot BODY_ENERGY_OBJ;         // the exposed core, hidden in flight
    Slot DAMAGE_BOX;              // shown in flight
    Slot WIND;                    // flight effect
    Slot BOSS_COIN;               // coin reward
    Slot MISSION_CL;              // stage-clear object

    void opening(eng::Component& boss);         // the running gait, then the watch
    void step(eng::Component& boss);            // walking and turning, each physics step
    void walk(eng::Transform& root, float dt);  // toward the marker of the current state
    void turn(float dt);                        // the body's turning rules
    void allSpeeds(float speed);
    // The rows both walkers share; false for the rows each has its own way.
    bool commonRow(int marker);
    void setState(BOSS23_STATE state, const char* gait);  // a null gait sets no trigger
    void land();                                          // core shown, damage box hidden
    // target01: after one ground loop the side course, else another loop; `sideGait` starts the side course.
    void endGroundLoop(const char* sideGait);

    template <class T>
    static void describeCourse(eng::TypeBuilder<T>& t);
};

}  // namespace boss

class BOSS_23 : public eng::Component, public boss::Walker {
public:
    // BS23 ... FLY_ROTATE_ON (boss::Walker) come first
    boss::Slot M_all;  // weapon group, off in flight
    // BODY_ENERGY_OBJ ... MISSION_CL (boss::Walker) follow

    static void describe(eng::TypeBuilder<BOSS_23>& t);

    void onCreate() override;
    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();  // watch: the core; then the finale
};

class BOSS_36 : public eng::Component, public boss::Walker {
public:
    static void describe(eng::TypeBuilder<BOSS_36>& t);

    void onCreate() override;
    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();  // watch: the core; then it runs away
};
