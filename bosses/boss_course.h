#pragma once
// A moving boss's marker course, carried inside the boss's prefab: it leaves its
// parent when it first wakes, keeping its world placement, so the boss that
// walks it does not carry its own markers along.
#include "engine/engine.h"

class BOSS_COURSE : public eng::Component {
public:
    static void describe(eng::TypeBuilder<BOSS_COURSE>& t);

    void onStart() override;
};
