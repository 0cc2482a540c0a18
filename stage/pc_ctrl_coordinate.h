#pragma once
// The visible plane holder "PLAYER_PLANE": chases the steering target at a limited speed.
#include "engine/engine.h"

class PC_CTRL_COORDINATE : public eng::Component {
public:
    eng::Ref<eng::Transform> sp;  // "PLAYER_CTRL", found on start
    int Speed = 0;                // chase speed, units per scaled second

    static void describe(eng::TypeBuilder<PC_CTRL_COORDINATE>& t);

    void onStart() override;
    void onFrame() override;
};
