/*
 * Hands MC and ORIGINAL_SPEED to keepRig on start, and registers both as fields.
 */
#include "bosses/boss_07.h"

using namespace boss;

void BOSS_07::describe(eng::TypeBuilder<BOSS_07>& t) {
    t.field("MC", &BOSS_07::MC).field("ORIGINAL_SPEED", &BOSS_07::ORIGINAL_SPEED);
}

void BOSS_07::onStart() { keepRig(world(), MC, ORIGINAL_SPEED); }
