#pragma once
// The settings panel's buttons (open and close the panel and its sub-panels) and
// the pressed look shared by lobby buttons.
#include "engine/engine.h"

class SETTING_1 : public eng::Component {
public:
    bool SETTING_ON = false;  // the settings panel is open
    bool SETTING_BT = false, SAVE_BT = false, LOAD_BT = false, LANG_BT = false;
    bool BACK_BT = false, SAVE_NO_BT = false, LOAD_NO_BT = false;
    // The close button, back and a tap beside the panel: close the panel and every sub-panel set here.
    bool CLOSE_BT = false;
    bool OPTIONS_BT = false, OPTIONS_NO_BT = false;  // the options screen in the place of the panel's first page
    eng::Ref<eng::SceneObject> SETTING_PL, SAVE_PL, LOAD_PL, LANG_PL, OPTIONS_PL, SETTING_PAGE;

    static void describe(eng::TypeBuilder<SETTING_1>& t);
    void onPointerTap() override;
    void CLOSE();  // the panel and its sub-panels, closed
};

class UI_SCALE : public eng::Component {
public:
    static void describe(eng::TypeBuilder<UI_SCALE>&) {}
    void onPointerDown() override;
    void onPointerLeave() override;
    void onPointerTap() override;
};
