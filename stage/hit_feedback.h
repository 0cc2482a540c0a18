#pragma once
// What a hit looks like: every camera shake and every hit flash of a stage goes
// through one function each, so a setting can soften or switch either off in
// one place.
#include "engine/engine.h"

namespace stage {

// Moves the shaken camera (or its mount) to `localPosition`; (0, 0, 0) is its rest.
// The steering reads the camera to turn a finger into a ground point, so a shake
// moves what the finger steers as well: the size of each shake is part of the
// stage's balance.
void shakeCamera(eng::Transform& camera, const eng::Vec3& localPosition);

// The hit flash, on or off: the full-screen damage image (when given) and the glow of
// the first renderer under the plane model (when given).
void hitFlash(eng::SceneObject* screenImage, eng::SceneObject* model, bool on);

}  // namespace stage
