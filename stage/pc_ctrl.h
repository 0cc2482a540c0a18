#pragma once
// Diagnostic drag probe: follows the finger at its own depth and reports whether it is dragged.
#include "engine/engine.h"

class PC_CTRL : public eng::Component {
public:
    eng::Ref<eng::TextLabel> m_textMeshDisplayText;  // "DisplayText", found on start
    float DIs = 0;                                   // depth in front of the camera
    bool a = true;                                   // place COORDINATE on the next held frame
    eng::Ref<eng::Transform> PC;
    eng::Ref<eng::Transform> COORDINATE;

    static void describe(eng::TypeBuilder<PC_CTRL>& t);

    void onStart() override;
    void onFrame() override;
    void onPointerDown() override;

private:
    void show(const char* text);
    bool pressedOnMe_ = false;
};
