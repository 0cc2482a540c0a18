#pragma once
// Lobby lookups that must also see inactive objects (models, previews, panels
// that the lobby switches on itself).
#include <string_view>

#include "engine/engine.h"

namespace lobby {

// The first scene object of that name, active or not (never a template or one being destroyed).
eng::SceneObject* findAny(const eng::World& world, std::string_view name);

// Switches an object that may be missing (a step that needs it then does nothing).
inline void setActive(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
// The same for the object of a component field.
template <class T>
void setActive(const eng::Ref<T>& component, bool on) {
    if (component) component->object().setActive(on);
}

// The text of a language index, or null for an index without one (99: none chosen).
const std::string* textFor(int language, const std::string& k, const std::string& e, const std::string& j,
                           const std::string& c);

}  // namespace lobby
