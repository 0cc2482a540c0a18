/*
 * Adjusts missed-plane counters on trigger contact: a counter adds ENEMY_PLANE objects itself,
 * while the two modifier components go through changeCounter, which ignores objects lacking the
 * tag or the component.
 */
#include "stage/ep_end.h"

namespace {
void changeCounter(eng::SceneObject& counter, int by) {
    if (!counter.compareTag("EP_END")) return;
    if (EP_END* end = counter.getComponent<EP_END>()) end->MISS_EP_counter += by;
}
}  // namespace

void EP_END::describe(eng::TypeBuilder<EP_END>& t) { t.field("MISS_EP_counter", &EP_END::MISS_EP_counter); }

void EP_END::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("ENEMY_PLANE")) ++MISS_EP_counter;
}

void EP_END_PLUS::onTriggerEnter(eng::SceneObject& other) { changeCounter(other, +1); }

void EP_END_minus::onTriggerEnter(eng::SceneObject& other) { changeCounter(other, -1); }
