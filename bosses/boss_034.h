#pragma once
// A boss assembly without behaviour of its own: its parts and weapons act alone.
#include "engine/engine.h"

class BOSS_034 : public eng::Component {};
