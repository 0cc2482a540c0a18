#pragma once
// Player launchers: the waiting pool, the level-scaled ring that takes flying
// bullets back, the switched single bullet, and the plane-2 damage setter.
#include <vector>

#include "engine/engine.h"

namespace combat {

// A fixed ring of inactive bullet copies, made once.
void buildPool(eng::World& world, const eng::Ref<eng::SceneObject>& bullet, int count,
               std::vector<eng::Ref<eng::SceneObject>>& pool);

// Places the slot's copy at the muzzle, switches it on and moves to the next slot.
void fireSlot(const eng::Transform& muzzle, std::vector<eng::Ref<eng::SceneObject>>& pool, int& slot);

// The plane levels that scale a launcher's damage, one flag per plane; plane 6
// has no weapon level, so its flags select nothing.
struct LevelFlags {
    bool PP_01 = false;                 // damage grows with PP01_LV ...
    bool PP_02 = false;
    bool PP_03 = false;
    bool PP_04 = false;
    bool PP_05 = false;
    bool PP_06 = false;                 // no weapon level: selects nothing
    bool PP_07 = false;
    bool PP_08 = false;
    bool PP_09 = false;
    bool PP_10 = false;
    bool PP_11 = false;                 // ... and PP11_LV
    bool PP_BOOM = false;               // damage grows with the enemy level
    bool MINI_PP_01 = false;            // damage grows with MINI_PP01_LV ...
    bool MINI_PP_02 = false;
    bool MINI_PP_03 = false;
    bool MINI_PP_04 = false;
    bool MINI_PP_05 = false;
    bool MINI_PP_06 = false;            // no weapon level: selects nothing
    bool MINI_PP_07 = false;
    bool MINI_PP_08 = false;
    bool MINI_PP_09 = false;
    bool MINI_PP_10 = false;
    bool MINI_PP_11 = false;            // ... and MINI_PP11_LV
};

}  // namespace combat

// ---- launcher whose slot fires only once its bullet has come back
class PP_MISSLE_POOL : public eng::Component {
public:
    eng::Ref<eng::SceneObject> missle;  // the bullet template
    float missle_DAMAGE = 0;            // handed to every bullet
    float Shotrate = 0;                 // time since the last shot
    float Shotinterval = 0;             // a shot is due once Shotrate exceeds it
    float missle_SPEED = 33;            // handed to every bullet
    int bulletMaxCount = 10;            // slots

    static void describe(eng::TypeBuilder<PP_MISSLE_POOL>& t);

    void onStart() override;
    void onFrame() override;

    const std::vector<eng::Ref<eng::SceneObject>>& pool() const { return bulletPool; }

private:
    std::vector<eng::Ref<eng::SceneObject>> bulletPool;  // copies in slot order
    int curBulletIndex = 0;                              // slot fired next
};

// ---- level-scaled launcher that fires every interval, taking a flying bullet back
class PP_MISSLE_0 : public eng::Component, public combat::LevelFlags {
public:
    eng::Ref<eng::SceneObject> missle;
    float missle_DAMAGE = 0;
    float Shotrate = 0;
    float Shotinterval = 0;
    float missle_SPEED = 33;
    // the level flags (combat::LevelFlags) come here in the field order
    int bulletMaxCount = 10;

    static void describe(eng::TypeBuilder<PP_MISSLE_0>& t);

    void onStart() override;
    void onFrame() override;

    const std::vector<eng::Ref<eng::SceneObject>>& pool() const { return bulletPool; }

private:
    std::vector<eng::Ref<eng::SceneObject>> bulletPool;
    int curBulletIndex = 0;
};

// ---- switches one bullet object on and off in a fixed cycle
class PP_MISSLE_0_HIDE : public eng::Component, public combat::LevelFlags {
public:
    eng::Ref<eng::SceneObject> missle;  // the one bullet object itself
    float missle_DAMAGE = 0;
    float PATEN_WAIT_1 = 0;             // time switched off
    float Shotinterval = 0;             // time switched on
    float missle_SPEED = 0;
    // then the level flags (combat::LevelFlags)

    static void describe(eng::TypeBuilder<PP_MISSLE_0_HIDE>& t);

    void onStart() override;
    void onActivate() override;

    eng::Sequence SHOOT_Paten_1();

private:
};

// ---- raises a template's bullet damage by the level of plane 2
class PP_MISSLE_002 : public eng::Component {
public:
    eng::Ref<eng::SceneObject> missle;
    float missle_DAMAGE = 0;

    static void describe(eng::TypeBuilder<PP_MISSLE_002>& t);

    void onStart() override;
};
