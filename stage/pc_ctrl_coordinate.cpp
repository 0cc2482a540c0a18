/*
 * Moves its object towards the steering target at a limited speed, holding the goal at a fixed
 * height.
 */
#include "stage/pc_ctrl_coordinate.h"

namespace {
constexpr float kPlaneHeight = 0.1f;
}

void PC_CTRL_COORDINATE::describe(eng::TypeBuilder<PC_CTRL_COORDINATE>& t) {
    t.field("sp", &PC_CTRL_COORDINATE::sp).field("Speed", &PC_CTRL_COORDINATE::Speed);
}

void PC_CTRL_COORDINATE::onStart() {
    if (eng::SceneObject* target = world().find("PLAYER_CTRL")) sp = target->transform();
}

void PC_CTRL_COORDINATE::onFrame() {
    if (!sp) return;
    const eng::Vec3 target(sp->localPosition().x, kPlaneHeight, sp->localPosition().z);
    // The longest move allowed this frame: Speed 10 with a deltaTime of 0.02 gives 0.2 units.
    // PP_ENERGY::PP_DEAD sets Speed to 0 to stop the chase.
    const float step = static_cast<float>(Speed) * world().time().deltaTime;
    transform().setLocalPosition(eng::moveTowards(transform().localPosition(), target, step));
}
