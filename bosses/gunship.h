#pragma once
// What the gunship bosses share: their sinking fall and the wreck left at the body.
#include "bosses/boss_pattern.h"

namespace boss {

// One physics step of the fall: down at 4 × speed, 1.5° about its vertical axis per step.
void sink(const eng::Ref<eng::Transform>& body, float speed, float dt);

// The wreck at the body: a copy of `wreckage` with the boss root's rotation,
// 3 s, a copy of `blast` with the body's rotation (the template itself back to
// unit scale), 0.2 s.
eng::Sequence wreck(eng::Component& boss, const eng::Ref<eng::Transform>& body, const Slot& wreckage, const Slot& blast);

}  // namespace boss
