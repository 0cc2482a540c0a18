/*
 * Four components that work independently of one another. One copies its sorting settings to a
 * renderer at start, one puts its object back under a chosen parent, one adds to its own scale
 * frame by frame, and one turns pointer movement into vertical movement of another transform. Only
 * the drag carries state between frames: the pointer's last world point, which a press sets before
 * held frames are measured against it.
 */
#include "effects/small_effects.h"

#include <algorithm>

// ---------------------------------------------------------------- SortingLayerInMeshRenderer

void SortingLayerInMeshRenderer::describe(eng::TypeBuilder<SortingLayerInMeshRenderer>& t) {
    t.field("sortingLayerName", &SortingLayerInMeshRenderer::sortingLayerName)
        .field("sortingOrder", &SortingLayerInMeshRenderer::sortingOrder);
}

void SortingLayerInMeshRenderer::onStart() {
    eng::Renderer* mesh = object().getComponent<eng::Renderer>();
    if (!mesh) return;
    mesh->sortingLayer = sortingLayerName;
    mesh->sortingOrder = sortingOrder;
}

// ---------------------------------------------------------------- FATHER_LINK

void FATHER_LINK::describe(eng::TypeBuilder<FATHER_LINK>& t) { t.field("FATHER", &FATHER_LINK::FATHER); }

void FATHER_LINK::onActivate() { link(); }

void FATHER_LINK::onStart() { link(); }

void FATHER_LINK::link() {
    if (FATHER) object().setParent(&FATHER->object(), true);
}

// ---------------------------------------------------------------- SCALE

void SCALE::onFrame() {
    // Added, not multiplied, so growth is linear: a 0.02 s frame adds 0.88 to each axis whatever
    // the current size.
    const float growth = 44 * world().time().deltaTime;
    transform().setLocalScale(transform().localScale() + eng::Vec3(growth));
}

// ---------------------------------------------------------------- SLIDE

namespace {
constexpr float kPointerDepth = 22;
constexpr float kSlideLimit = 4444.5f;
const eng::Vec3 kSlideHandle{-3.079026f, 0, -12.49512f};  // x and z of this object while dragged
const eng::Vec3 kSlideTrack{2.11f, 0, -14.2f};            // x and z of PP while dragged
}  // namespace

void SLIDE::describe(eng::TypeBuilder<SLIDE>& t) { t.field("PP", &SLIDE::PP); }

void SLIDE::onFrame() {
    eng::Camera* camera = world().mainCamera();
    if (!camera) return;
    const eng::Input& input = world().input();
    // A press restarts the measurement; otherwise the first held frame would add the whole way
    // from where the previous drag ended.
    if (input.pointerPressed()) initMousePos = camera->screenToWorldPoint(input.pointerPosition(), kPointerDepth);
    if (!input.pointerHeld()) return;
    transform().setPosition(eng::Vec3(kSlideHandle.x, transform().position().y, kSlideHandle.z));
    const eng::Vec3 p = camera->screenToWorldPoint(input.pointerPosition(), kPointerDepth);
    const float dy = p.y - initMousePos.y;
    initMousePos = p;
    if (!PP) return;
    // With PP at y 4444 and dy at 3, the result stops at 4444.5.
    const float y = std::clamp(PP->position().y + dy, -kSlideLimit, kSlideLimit);
    PP->setPosition(eng::Vec3(kSlideTrack.x, y, kSlideTrack.z));
}
