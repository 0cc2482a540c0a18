#pragma once
// The plane model's banking roll: rolling to one side while a "PP_ROTATE"
// volume is inside the trigger, and banking from the sideways speed.
#include "engine/engine.h"

namespace combat {

// ON follows the "PP_ROTATE" volumes inside the trigger.
class RollSwitch : public eng::Component {
public:
    float rotationSpeed = 0;
    bool ON = false;
    eng::Ref<eng::Transform> PP;  // the plane model that rolls

    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;

protected:
    float rollStep() const;  // rotationSpeed x 5 x frame time, in degrees
    int rollDegrees() const;  // integer part of PP's world roll in 0..360
    void roll(float degrees);  // about PP's own z axis
};

}  // namespace combat

// ---- rolls toward the positive side up to 70 degrees
class PP_ROTATE : public combat::RollSwitch {
public:
    static constexpr int kLimit = 70;

    static void describe(eng::TypeBuilder<PP_ROTATE>& t);

    eng::Vec3 currentEulerAngles{0, 0, 0};  // held, not read
    float x = 0, y = 0, z = 0;             // held, not read

    void onFrame() override;
    void R_ROTATE();
    void F_ROTATE() {}
};

// ---- rolls toward the negative side down to -70 degrees
class PP_ROTATE1 : public combat::RollSwitch {
public:
    float MaxAngle = -45;  // not read

    static constexpr int kLimit = 290;

    static void describe(eng::TypeBuilder<PP_ROTATE1>& t);

    void onFrame() override;
    void L_ROTATE();
    void F_ROTATE() {}
};

// ---- banks from the sideways speed sampled every 0.04 s, levels when straight
class PP_ROTATE2 : public combat::RollSwitch {
public:
    eng::Ref<eng::Transform> A;  // scene object "a": first position sample
    eng::Ref<eng::Transform> B;  // scene object "b": second position sample
    float FLOATTIME = 0;         // sideways movement per sample, negated

    static constexpr float kSample = 0.02f;
    static constexpr float kStill = 0.1f;
    static constexpr float kBank = 40;

    static void describe(eng::TypeBuilder<PP_ROTATE2>& t);

    void onStart() override;
    void onFrame() override;
    void F_ROTATE();  // levelling step, not called by the game
    void L_ROTATE() {}

    eng::Sequence PP_ROTATE();

private:
    float eulerAngX = 0, eulerAngY = 0, eulerAngZ = 0;  // own local Euler angles
    void sample(eng::Transform& at);
};
