/*
 * Finds scene objects by name even while they are switched off, and passes language text selection
 * on to the stage code.
 */
#include "lobby/scene_lookup.h"

#include "stage/mission_manager.h"

namespace lobby {

eng::SceneObject* findAny(const eng::World& world, std::string_view name) {
    if (eng::SceneObject* active = world.find(name)) return active;
    // An active match has already won; the walk visits all objects, so !found keeps the first.
    eng::SceneObject* found = nullptr;
    world.forEachObject([&](eng::SceneObject& o) {
        if (!found && !o.isTemplate() && !o.destroyed() && o.name() == name) found = &o;
    });
    return found;
}

const std::string* textFor(int language, const std::string& k, const std::string& e, const std::string& j,
                           const std::string& c) {
    return stage::textForLanguage(language, k, e, j, c);
}

}  // namespace lobby
