#pragma once
// The twin-body gunship on a marker loop, in four phases over two bodies and
// eight parts, and its reduced form with two side parts.
#include "bosses/boss_pattern.h"

enum class BOSS02_STATE1 { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, DEAD = 4 };
constexpr int enumCount(BOSS02_STATE1) { return int(BOSS02_STATE1::DEAD) + 1; }
enum class BOSS02_SHOOT_STATE1 { SHOOT = 0, SHOOT_WAIT = 1 };
constexpr int enumCount(BOSS02_SHOOT_STATE1) { return int(BOSS02_SHOOT_STATE1::SHOOT_WAIT) + 1; }
// Declared for the reduced gunship, which uses the two above.
enum class BOSS31_STATE1 { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, DEAD = 4 };
enum class BOSS31_SHOOT_STATE1 { SHOOT = 0, SHOOT_WAIT = 1 };

namespace boss {

// The two flight loops: 01 to 05 while the first body stands, then 11, 22, 33
// (33 at the speed of 22). The scene switches the first marker on.
struct GunshipPath {
    eng::Ref<eng::Transform> target01, target02, target03, target04, target05, target11, target22, target33;
    float target01_SPEED = 0, target02_SPEED = 0, target03_SPEED = 0, target04_SPEED = 0, target05_SPEED = 0,
          target11_SPEED = 0, target22_SPEED = 0;
    bool target01_ON = false, target02_ON = false, target03_ON = false, target04_ON = false, target05_ON = false,
         target11_ON = false, target22_ON = false, target33_ON = false;

    void fly(eng::Transform& root, bool firstLoop, float dt);
    void arrive(const eng::SceneObject& touched);

    template <class T>
    static void describe(eng::TypeBuilder<T>& t) {
        t.field("target01", &T::target01)
            .field("target02", &T::target02)
            .field("target03", &T::target03)
            .field("target04", &T::target04)
            .field("target05", &T::target05)
            .field("target11", &T::target11)
            .field("target22", &T::target22)
            .field("target33", &T::target33)
            .field("target01_SPEED", &T::target01_SPEED)
            .field("target02_SPEED", &T::target02_SPEED)
            .field("target03_SPEED", &T::target03_SPEED)
            .field("target04_SPEED", &T::target04_SPEED)
            .field("target05_SPEED", &T::target05_SPEED)
            .field("target11_SPEED", &T::target11_SPEED)
            .field("target22_SPEED", &T::target22_SPEED)
            .field("target01_ON", &T::target01_ON)
            .field("target02_ON", &T::target02_ON)
            .field("target03_ON", &T::target03_ON)
            .field("target04_ON", &T::target04_ON)
            .field("target05_ON", &T::target05_ON)
            .field("target11_ON", &T::target11_ON)
            .field("target22_ON", &T::target22_ON)
            .field("target33_ON", &T::target33_ON);
    }
};

// The common head of both gunships' fields, in their declared order.
struct GunshipBody {
    eng::Ref<MAIN_CTRL> MC;                             // the rig, found on start and held
    float ORIGINAL_SPEED = 0;                           // the rig's speed on start
    eng::Ref<eng::Transform> OBJ_1;                     // the body that sinks
    eng::Ref<eng::Transform> OBJ_2;                     // declared, not used
    Slot HIDDEN_OBJ_1;                                  // declared, not used
    bool ON = false;                                    // set by the declared wreck sequence
    bool READY_ON = true;                               // declared, not used
    bool SMALL_DEAD_ON = false;                         // latch: the second loop has begun
    float EP_SPEED = 0;                                 // scales the sinking
    float rotationSpeed = 0;                            // declared, not used
    BOSS02_STATE1 BS = BOSS02_STATE1::UP;               // only the scene can make it DEAD
    BOSS02_SHOOT_STATE1 BSS = BOSS02_SHOOT_STATE1::SHOOT;
    eng::Ref<eng::Transform> PP_TARGET;                 // the player plane, found on start
    Slot BODY_1;                                        // first core; hittable from phase 2
    Slot BODY_2;                                        // second core, shown for phase 4

    template <class T>
    static void describe(eng::TypeBuilder<T>& t) {
        t.field("MC", &T::MC)
            .field("ORIGINAL_SPEED", &T::ORIGINAL_SPEED)
            .field("OBJ_1", &T::OBJ_1)
            .field("OBJ_2", &T::OBJ_2)
            .field("HIDDEN_OBJ_1", &T::HIDDEN_OBJ_1)
            .field("ON", &T::ON)
            .field("READY_ON", &T::READY_ON)
            .field("SMALL_DEAD_ON", &T::SMALL_DEAD_ON)
            .field("EP_SPEED", &T::EP_SPEED)
            .field("rotationSpeed", &T::rotationSpeed)
            .field("BS", &T::BS)
            .field("BSS", &T::BSS)
            .field("PP_TARGET", &T::PP_TARGET)
            .field("BODY_1", &T::BODY_1)
            .field("BODY_2", &T::BODY_2);
    }
};

}  // namespace boss

class BOSS_02 : public eng::Component, public boss::GunshipBody, public boss::GunshipPath {
public:
    // MC ... BODY_2 (boss::GunshipBody) come first
    boss::Slot WP_1, WP_2, WP_3, WP_4;  // phase-1 parts
    boss::Slot WP_5, WP_6, WP_7, WP_8;  // phase-3 parts, colliders off until phase 2 ends
    boss::Slot BOM, PP_;                // templates of the declared wreck sequence
    boss::Slot WP_5_MISSLE, WP_6_MISSLE, WP_7_MISSLE, WP_8_MISSLE;  // on from phase 2
    // the markers (boss::GunshipPath) come here
    boss::Slot BOSS_BOM;    // the body's explosion
    boss::Slot MISSION_CL;  // stage-clear object

    static void describe(eng::TypeBuilder<BOSS_02>& t);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();  // watch: WP_1 ... WP_4
    eng::Sequence Paten2();  // watch: BODY_1
    eng::Sequence Paten3();  // watch: WP_5 ... WP_8
    eng::Sequence Paten4();  // watch: BODY_2
    eng::Sequence DEAD();    // finale
    eng::Sequence SHOOT_Paten_1();
    eng::Sequence DEAD_Paten_1();
    eng::Sequence SMALL_DEAD();
};

class BOSS_031 : public eng::Component, public boss::GunshipBody, public boss::GunshipPath {
public:
    // MC ... BODY_2 (boss::GunshipBody) come first
    boss::Slot WP_7, WP_8;  // side parts, colliders off until phase 2 ends
    boss::Slot BOM, PP_;
    boss::Slot WP_7_MISSLE, WP_8_MISSLE;
    // the markers (boss::GunshipPath) come here
    boss::Slot BOSS_BOM;
    boss::Slot MISSION_CL;

    static void describe(eng::TypeBuilder<BOSS_031>& t);

    void onStart() override;
    void onStep() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();  // BODY_1 made hittable at once
    eng::Sequence Paten2();  // watch: BODY_1
    eng::Sequence Paten3();  // watch: WP_7, WP_8
    eng::Sequence Paten4();
    eng::Sequence DEAD();
    eng::Sequence SHOOT_Paten_1();
    eng::Sequence DEAD_Paten_1();
    eng::Sequence SMALL_DEAD();
};
