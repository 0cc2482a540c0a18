#include "weapons/attacker.h"

namespace combat {

void hearFirst(eng::Component& attacker) {
    // Every bullet copy made or made again calls this: the list is the frame thread's, kept.
    static std::vector<eng::Collider*> colliders;
    attacker.object().getComponents(colliders);
    for (eng::Collider* c : colliders) c->eventPriority = 1;
}

// An object without a parent is its own topmost one.
void hideTopmost(eng::SceneObject& obj) {
    eng::SceneObject* top = &obj;
    while (top->parent()) top = top->parent();
    top->setActive(false);
}

}  // namespace combat
