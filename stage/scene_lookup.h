#pragma once
// Lookups the stage's panels share.
#include "engine/engine.h"

namespace stage {

// Shows or hides an optional object.
inline void show(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// The T on the scene object named `objectName`, or null when either is missing.
template <class T>
T* componentOf(eng::World& w, const char* objectName) {
    eng::SceneObject* o = w.find(objectName);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace stage
