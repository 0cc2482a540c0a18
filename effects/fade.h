#pragma once
// Screen fades: fade out from opaque (White) or fade in to opaque, then show a
// loading indicator after a short delay. FADE tints a screen-space image,
// FADE_1 a 3D panel's material.
#include "engine/engine.h"

class FADE : public eng::Component {
public:
    float SPEED = 1;                     // alpha change per scaled second
    eng::Ref<eng::UiImage> image;        // its own image, found on creation
    bool White = false;                  // start opaque and fade out
    eng::Color color{0, 0, 0, 0};        // the colour given to the image
    eng::Ref<eng::SceneObject> LOADING;  // loading indicator
    bool LOADING_SEE = true;             // show the indicator

    static void describe(eng::TypeBuilder<FADE>& t);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    eng::Sequence LOADING_PATEN();  // indicator after 0.07 s
};

class FADE_1 : public eng::Component {
public:
    float SPEED = 1;                     // alpha change per scaled second
    float LOADING_SPEED = 1;             // delay before the indicator
    eng::Ref<eng::Renderer> PANELL;      // first renderer on its object or below, found on creation
    bool White = false;                  // start opaque and fade out
    eng::Color color{0, 0, 0, 0};        // the colour given to the panel's material
    eng::Ref<eng::SceneObject> LOADING;  // loading indicator
    bool LOADING_SEE = true;             // show the indicator

    static void describe(eng::TypeBuilder<FADE_1>& t);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    eng::Sequence LOADING_PATEN();  // indicator after LOADING_SPEED
};
