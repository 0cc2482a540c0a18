#include "bosses/boss_course.h"

void BOSS_COURSE::describe(eng::TypeBuilder<BOSS_COURSE>&) {}

// Before the first physics step after it wakes, so the boss never chases a marker it carries.
void BOSS_COURSE::onStart() { object().setParent(nullptr, true); }
