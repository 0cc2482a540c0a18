/*
 * Rolls a plane model about its own z axis in three ways. Two rolls run while a trigger flag is
 * set, one toward each side, and test the model's roll against a limit before stepping. The third
 * follows movement: a sequence that restarts itself stores two x positions in scene objects and
 * leaves their difference in FLOATTIME, which the frame handler turns into a bank or a snap to
 * level.
 */
#include "weapons/pp_rotate.h"

#include <cmath>

#include "enemies/trackers.h"

namespace combat {

void RollSwitch::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("PP_ROTATE")) ON = true;
}

void RollSwitch::onTriggerExit(eng::SceneObject& other) {
    if (other.compareTag("PP_ROTATE")) ON = false;
}

float RollSwitch::rollStep() const { return rotationSpeed * 5 * world().time().deltaTime; }

// Truncates, so 0.9 reads as 0 and 359.6 as 359; without a PP the result is also 0.
int RollSwitch::rollDegrees() const { return PP ? static_cast<int>(PP->eulerAngles().z) : 0; }

void RollSwitch::roll(float degrees) {
    if (PP) PP->rotate({0, 0, degrees}, eng::Space::Self);
}

}  // namespace combat

namespace {

template <class T>
void describeRoll(eng::TypeBuilder<T>& t) {
    t.field("rotationSpeed", &T::rotationSpeed).field("ON", &T::ON).field("PP", &T::PP);
}

}  // namespace

// ================================================================ PP_ROTATE

void PP_ROTATE::describe(eng::TypeBuilder<PP_ROTATE>& t) {
    describeRoll(t);
    t.call("R_ROTATE", &PP_ROTATE::R_ROTATE).call("F_ROTATE", &PP_ROTATE::F_ROTATE);
}

void PP_ROTATE::onFrame() {
    if (ON) R_ROTATE();
}

void PP_ROTATE::R_ROTATE() {
    // The test precedes the step, so the roll can end past the limit: 69.9 reads as 69 and still
    // gets a full step.
    if (rollDegrees() < kLimit) roll(rollStep());
}

// ================================================================ PP_ROTATE1

void PP_ROTATE1::describe(eng::TypeBuilder<PP_ROTATE1>& t) {
    describeRoll(t);
    t.field("MaxAngle", &PP_ROTATE1::MaxAngle);
    t.call("L_ROTATE", &PP_ROTATE1::L_ROTATE).call("F_ROTATE", &PP_ROTATE1::F_ROTATE);
}

void PP_ROTATE1::onFrame() {
    if (ON) L_ROTATE();
}

void PP_ROTATE1::L_ROTATE() {
    if (rollDegrees() >= kLimit) roll(-rollStep());
    // Level reads 0, below the limit: one more step takes it past 360 into the range.
    if (rollDegrees() == 0) roll(-rollStep());
}

// ================================================================ PP_ROTATE2

void PP_ROTATE2::describe(eng::TypeBuilder<PP_ROTATE2>& t) {
    describeRoll(t);
    t.field("A", &PP_ROTATE2::A).field("B", &PP_ROTATE2::B).field("FLOATTIME", &PP_ROTATE2::FLOATTIME);
    t.sequence("PP_ROTATE", &PP_ROTATE2::PP_ROTATE);
    t.call("F_ROTATE", &PP_ROTATE2::F_ROTATE).call("L_ROTATE", &PP_ROTATE2::L_ROTATE);
}

void PP_ROTATE2::onStart() {
    A = tracking::transformOf(world(), "a");
    B = tracking::transformOf(world(), "b");
    startSequence("PP_ROTATE");
}

void PP_ROTATE2::sample(eng::Transform& at) {
    const eng::Vec3 self = transform().position();
    at.setPosition({PP ? PP->position().x : self.x, self.y, self.z});
}

eng::Sequence PP_ROTATE2::PP_ROTATE() {
    co_await eng::wait(kSample);
    if (A) sample(*A);
    co_await eng::wait(kSample);
    if (B) sample(*B);
    // Older sample minus newer: x going from 1.0 to 1.5 gives -0.5.
    if (A && B) FLOATTIME = A->position().x - B->position().x;
    startSequence("PP_ROTATE");
}

void PP_ROTATE2::onFrame() {
    const eng::Vec3 e = transform().localEulerAngles();
    eulerAngX = e.x, eulerAngY = e.y, eulerAngZ = e.z;
    if (eulerAngZ < kBank && FLOATTIME > kStill) roll(rollStep());
    // The negative bank starts from exactly 0 and continues above 320; at 10 degrees neither test
    // holds, so no step is made.
    if (FLOATTIME < -kStill && (eulerAngZ > 360 - kBank || eulerAngZ == 0)) roll(-rollStep());
    if (-kStill < FLOATTIME && FLOATTIME < kStill && PP) PP->setLocalEulerAngles({0, 0, 0});
}

void PP_ROTATE2::F_ROTATE() {
    const int z = rollDegrees();
    if (z == 0) return;
    // Takes the way back by side: 30 steps down toward 0, 330 steps up toward 360.
    roll(z < PP_ROTATE1::kLimit ? -rollStep() : rollStep());
}
