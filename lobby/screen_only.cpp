/*
 * Each frame compares the camera's height with the screen's and switches TARGET only when its
 * state must change.
 */
#include "lobby/screen_only.h"

#include <cmath>

void SCREEN_ONLY::onFrame() {
    const eng::Camera* camera = world().mainCamera();
    if (TARGET == nullptr || SCREEN == nullptr || !camera) return;
    const bool here = std::abs(camera->transform().position().y - SCREEN->position().y) <= RANGE;
    if (TARGET->activeSelf() != here) TARGET->setActive(here);
}
