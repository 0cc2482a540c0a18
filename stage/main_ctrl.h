#pragma once
// The stage rig: flies forward at constant speed carrying the camera and slides
// sideways by a quarter of the plane's position.
#include "engine/engine.h"

class MAIN_CTRL : public eng::Component {
public:
    float Speed = 0;                        // forward speed, units per scaled second
    eng::Ref<eng::Transform> PLAYER;        // "PLAYER_PLANE", found on start
    eng::Ref<eng::SceneObject> DAMAGE_IMG;  // full-screen damage flash
    eng::Ref<eng::SceneObject> CM;          // camera mount shaken by EP_DEAD_PATTEN
    eng::Ref<eng::SceneObject> END_1;       // left behind in the world on start

    static void describe(eng::TypeBuilder<MAIN_CTRL>& t);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    eng::Sequence DAMAGE_PATTEN();   // damage flash
    eng::Sequence EP_DEAD_PATTEN();  // camera shake
};
