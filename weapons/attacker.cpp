/*
 * Sets which side of a contact is told first, and switches off whole hierarchies.
 */
#include "weapons/attacker.h"

namespace combat {

void hearFirst(eng::Component& attacker) {
    for (eng::Collider* c : attacker.object().getComponents<eng::Collider>()) c->eventPriority = 1;
}

// An object without a parent is its own topmost one.
void hideTopmost(eng::SceneObject& obj) {
    eng::SceneObject* top = &obj;
    while (top->parent()) top = top->parent();
    top->setActive(false);
}

}  // namespace combat
