/*
 * Finds a component by comparing type names at run time, so a caller can start its sequences
 * without including its class.
 */
#include "stage/named_component.h"

namespace stage {

eng::Component* componentNamed(eng::SceneObject* object, std::string_view typeName) {
    if (!object) return nullptr;
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        eng::Component* c = object->componentAt(i);
        // The match is exact and the first one wins; empty component slots are skipped.
        if (c && c->typeName() == typeName) return c;
    }
    return nullptr;
}

bool startSequenceOf(eng::SceneObject* object, std::string_view typeName, std::string_view sequence) {
    eng::Component* c = componentNamed(object, typeName);
    if (!c) return false;
    c->startSequence(sequence);
    return true;
}

}  // namespace stage
