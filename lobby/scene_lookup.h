#pragma once
// Lobby lookups that must also see inactive objects (models, previews, panels
// that the lobby switches on itself).
#include <string_view>

#include "engine/engine.h"

namespace lobby {

// The first scene object of that name, active or not (never a template or one being destroyed).
eng::SceneObject* findAny(const eng::World& world, std::string_view name);

// The text of a language index, or null for an index without one (99: none chosen).
const std::string* textFor(int language, const std::string& k, const std::string& e, const std::string& j,
                           const std::string& c);

}  // namespace lobby
