#pragma once
// Makes an on-screen back button answer the back key (Escape on a desktop, the
// system back button on a phone): when back goes down and no component earlier
// in the frame has claimed it, the button's object is tapped, so whatever a tap
// on the button does, back does too. Add {"type": "BackButton"} next to the
// button's own component in the scene file.
#include "engine/component.h"
#include "engine/registry.h"

namespace eng {

class BackButton : public Component {
public:
    static void describe(TypeBuilder<BackButton>&) {}
    void onFrame() override;
};

}  // namespace eng
