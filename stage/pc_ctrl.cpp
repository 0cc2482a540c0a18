/*
 * Moves a probe object under the held pointer and writes the drag state to a text label.
 */
#include "stage/pc_ctrl.h"

#include "stage/pp_ctrl.h"

void PC_CTRL::describe(eng::TypeBuilder<PC_CTRL>& t) {
    t.field("m_textMeshDisplayText", &PC_CTRL::m_textMeshDisplayText)
        .field("DIs", &PC_CTRL::DIs)
        .field("a", &PC_CTRL::a)
        .field("PC", &PC_CTRL::PC)
        .field("COORDINATE", &PC_CTRL::COORDINATE);
}

void PC_CTRL::onStart() {
    if (eng::SceneObject* label = world().find("DisplayText"))
        if (eng::TextLabel* text = label->getComponent<eng::TextLabel>()) m_textMeshDisplayText = text;
}

void PC_CTRL::onPointerDown() { pressedOnMe_ = true; }

void PC_CTRL::onFrame() {
    const eng::Input& input = world().input();
    if (input.pointerHeld()) {
        // The text says that a drag is in progress; the one shown on release says that it is not.
        show("드래그중이다!");
        if (auto p = stage::touchPoint(world(), input.pointerPosition(), DIs)) transform().setPosition(*p);
        // Runs once, then waits until a release sets the flag again. COORDINATE takes PC's x and z
        // at a fixed height of -1, so it marks where PC was on that first held frame.
        if (a && PC && COORDINATE) {
            COORDINATE->setPosition(eng::Vec3(PC->position().x, -1, PC->position().z));
            a = false;
        }
    }
    // The release counts wherever it happens, as long as the press began on this probe.
    if (input.pointerReleased() && pressedOnMe_) {
        pressedOnMe_ = false;
        show("드래그중이 아님");
        a = true;
    }
}

void PC_CTRL::show(const char* text) {
    if (m_textMeshDisplayText) m_textMeshDisplayText->text = text;
}
