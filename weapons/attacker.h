#pragma once
// Rules shared by everything that hits something on its own trigger entry.
#include "engine/engine.h"

namespace combat {

// The attacker hears a shared contact before its victim, so a hit's subtraction
// lands before the victim's death test and the killing hit kills.
void hearFirst(eng::Component& attacker);

// Deactivates the topmost object of the hierarchy `obj` belongs to.
void hideTopmost(eng::SceneObject& obj);

}  // namespace combat
