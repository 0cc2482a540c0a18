#pragma once
// Reaching a component by its registered type name, for components defined in
// other folders: find the object, then match typeName() among its components.
#include <string_view>

#include "engine/engine.h"

namespace stage {

eng::Component* componentNamed(eng::SceneObject* object, std::string_view typeName);
// Starts the named sequence of that component; false (nothing done) when object or component is missing.
bool startSequenceOf(eng::SceneObject* object, std::string_view typeName, std::string_view sequence);

}  // namespace stage
