#include "game/game.h"

namespace game {

void registerComponents(eng::ComponentRegistry& registry) {
    (void)registry;  // game components register here as they arrive
}

}  // namespace game
