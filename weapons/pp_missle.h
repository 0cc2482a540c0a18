#pragma once
// Player bullets and their add-ons: flight, the hit on an enemy, removal at
// the play-area edges; the alternating turn, the zigzag at "EP_END", the second
// missile, and the remover volume.
#include "engine/engine.h"

namespace combat {

// Flight and hit of a player bullet; PP_MISSLE and PP_MISSLE_P are two names of it.
class Bullet : public eng::Component {
public:
    float SPEED = 0;                 // along its own forward axis; written by the launcher
    float DAMAGE = 0;                // energy taken from an enemy per contact
    bool DESTROY_NO = false;         // survives hits and the play-area edges
    eng::Ref<eng::SceneObject> HIT;  // hit effect, detached on start, re-placed at each hit

    template <class T>
    static void describeBullet(eng::TypeBuilder<T>& t) {
        t.template field<float>("SPEED", &T::SPEED)
            .template field<float>("DAMAGE", &T::DAMAGE)
            .template field<bool>("DESTROY_NO", &T::DESTROY_NO)
            .template field<eng::Ref<eng::SceneObject>>("HIT", &T::HIT);
        t.hears({"ENEMY_PLANE", "EP_END", "EP_START"});
    }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(eng::SceneObject& other) override;
};

}  // namespace combat

// ---- bullet of PP_MISSLE_0, PP_MISSLE_0_HIDE and the special weapons
class PP_MISSLE : public combat::Bullet {
public:
    static void describe(eng::TypeBuilder<PP_MISSLE>& t) { describeBullet(t); }
};

// ---- bullet of PP_MISSLE_POOL
class PP_MISSLE_P : public combat::Bullet {
public:
    static void describe(eng::TypeBuilder<PP_MISSLE_P>& t) { describeBullet(t); }
};

// ---- turns the bullet 45 degrees left or right at each enemy, alternating
class PP_MISSLE_TURN : public eng::Component {
public:
    bool RIGHT_TURN_ON = false;  // side of the next turn

    static void describe(eng::TypeBuilder<PP_MISSLE_TURN>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- bounces the bullet's heading between +45 and -45 degrees at "EP_END"
class PP_MISSLE_04 : public eng::Component {
public:
    bool RIGHT_TURN_ON = false;   // side of the last bounce
    eng::Ref<PP_MISSLE> PM;       // not read

    static void describe(eng::TypeBuilder<PP_MISSLE_04>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- releases a second missile where the bullet hits an enemy
class PP_MISSLE_008 : public eng::Component {
public:
    eng::Ref<eng::SceneObject> SECOND_MISSLE;  // inactive child until released

    static void describe(eng::TypeBuilder<PP_MISSLE_008>& t);

    void onTriggerEnter(eng::SceneObject& other) override;
};

// ---- a volume that switches off every player bullet entering it
class PP_MISSLE_DELET : public eng::Component {
public:
    static void describe(eng::TypeBuilder<PP_MISSLE_DELET>&) {}

    void onTriggerEnter(eng::SceneObject& other) override;
};
