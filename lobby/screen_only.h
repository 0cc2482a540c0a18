#pragma once
// Shows a piece that rides with the lobby's camera (the guide's hint) only
// while the camera looks at the screen it belongs to, so the hangar's hint
// does not follow the player onto the map.
#include "engine/engine.h"

class SCREEN_ONLY : public eng::Component {
public:
    eng::Ref<eng::SceneObject> TARGET;  // switched on and off
    eng::Ref<eng::Transform> SCREEN;    // the screen's root; its height is where the camera must be
    float RANGE = 2;                    // how far (world units, up or down) the camera may be from it

    static void describe(eng::TypeBuilder<SCREEN_ONLY>& t) {
        t.field("TARGET", &SCREEN_ONLY::TARGET).field("SCREEN", &SCREEN_ONLY::SCREEN).field("RANGE", &SCREEN_ONLY::RANGE);
    }
    void onFrame() override;
};
