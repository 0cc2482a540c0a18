#pragma once
// Trackers and movers the stage scenes put on enemies, guns and props: turning
// toward the rig or the player, following a target on the ground, spinning,
// drifting and the laser ray. A launcher fires along its object's forward
// axis, so a tracker on the same object or on a parent aims it.
#include <cstdint>

#include "engine/engine.h"

namespace tracking {

// Blends the world rotation toward the one looking at target (world up), by
// factor clamped to 0..1; a factor of 0 never turns.
void smoothTurn(eng::Transform& t, const eng::Vec3& target, float factor);

// The transform of a named scene object, or none.
eng::Ref<eng::Transform> transformOf(eng::World& w, const char* name);

// Smooth turn toward PP every frame, at frame time x speed.
class SmoothLook : public eng::Component {
public:
    eng::Ref<eng::Transform> PP;  // the target
    float speed = 0;              // turn rate factor

    template <class T>
    static void describeLook(eng::TypeBuilder<T>& t) {
        t.template field<eng::Ref<eng::Transform>>("PP", &T::PP).template field<float>("speed", &T::speed);
    }

    void onFrame() override;
};

// Spin about the own axes, x then y then z, each physics step.
class Spin : public eng::Component {
public:
    float SPEED = 0;  // degrees per second
    bool X = false;
    bool Y = true;
    bool Z = false;

    template <class T>
    static void describeSpin(eng::TypeBuilder<T>& t) {
        t.template field<float>("SPEED", &T::SPEED)
            .template field<bool>("X", &T::X)
            .template field<bool>("Y", &T::Y)
            .template field<bool>("Z", &T::Z);
    }

    void onStep() override;
};

}  // namespace tracking

// ---- points its forward axis at the rig every frame
class LOOKAT1 : public eng::Component {
public:
    eng::Ref<eng::Transform> MC_TARGET;  // "MAIN_CTRL", found on start

    static void describe(eng::TypeBuilder<LOOKAT1>& t);

    void onStart() override;
    void onFrame() override;
};

// ---- turns smoothly toward the player, or toward the target the scene sets
class LOOKAT2 : public tracking::SmoothLook {
public:
    static void describe(eng::TypeBuilder<LOOKAT2>& t) { describeLook(t); }

    void onStart() override;
};

// ---- turns smoothly toward the player, always
class EP_LOOKAT : public tracking::SmoothLook {
public:
    static void describe(eng::TypeBuilder<EP_LOOKAT>& t) { describeLook(t); }

    void onStart() override;
};

// ---- turns toward the player in timed bursts; flies forward in the first three
class LOOKAT3 : public eng::Component {
public:
    eng::Ref<eng::Transform> PP;  // "PLAYER_PLANE", found on start
    float speed = 0;              // turn rate factor
    float EP_speed = 0;           // forward speed while MOVE_ON
    float WAIT_1 = 0;             // tracking time of a burst
    float WAIT_2 = 0;             // pause after a burst
    bool LOOKAT_ON = false;       // scene switch, then the burst state
    bool MOVE_ON = false;

    static void describe(eng::TypeBuilder<LOOKAT3>& t);

    void onStart() override;
    void onActivate() override;
    void onFrame() override;

    eng::Sequence LOOKAT_ON_1();  // three bursts, then turning only
};

// ---- follows a target's ground point; goes when the target goes
class TRACKING : public eng::Component {
public:
    eng::Ref<eng::Transform> target;
    float SPEED = 0;

    static constexpr float kGround = 0.1f;  // height of the followed point

    static void describe(eng::TypeBuilder<TRACKING>& t);

    void onStart() override;
    void onFrame() override;
};

// ---- spins at a fixed rate
class ROTATE : public tracking::Spin {
public:
    static void describe(eng::TypeBuilder<ROTATE>& t) { describeSpin(t); }
};

// ---- spins, reversing after WAIT_1 and then every 2 x WAIT_1
class ROTATE_WAIT : public tracking::Spin {
public:
    float WAIT_1 = 0;  // seconds between reversals

    static void describe(eng::TypeBuilder<ROTATE_WAIT>& t);

    void onStart() override;

    eng::Sequence SPEED_WAIT_1();
};

// ---- drifts backward along its own axis
class MOVE : public eng::Component {
public:
    float SPEED = 11;

    static void describe(eng::TypeBuilder<MOVE>& t);

    void onFrame() override;
};

// ---- drifts by a fixed world velocity
class Movement : public eng::Component {
public:
    eng::Vec3 movementVector{0, 0, 0};

    static void describe(eng::TypeBuilder<Movement>& t);

    void onFrame() override;
};

// ---- laser: a ray forward, a beam stretched to the hit and a marker on it
class RASER : public eng::Component {
public:
    eng::Ref<eng::SceneObject> Raybody;        // not read
    eng::Ref<eng::SceneObject> ScaleDistance;  // the beam, stretched along its local z
    eng::Ref<eng::SceneObject> RayResult;      // the hit marker
    std::uint32_t LAYERMASK = 0xffffffffu;     // layers the ray can hit

    static constexpr float kReach = 1111;

    static void describe(eng::TypeBuilder<RASER>& t);

    void onFrame() override;
};
