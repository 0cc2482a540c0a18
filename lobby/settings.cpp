#include "lobby/settings.h"

#include "effects/sound.h"
#include "lobby/scene_lookup.h"


void SETTING_1::describe(eng::TypeBuilder<SETTING_1>& t) {
    t.field("SETTING_ON", &SETTING_1::SETTING_ON)
        .field("SETTING_BT", &SETTING_1::SETTING_BT)
        .field("SAVE_BT", &SETTING_1::SAVE_BT)
        .field("LOAD_BT", &SETTING_1::LOAD_BT)
        .field("LANG_BT", &SETTING_1::LANG_BT)
        .field("BACK_BT", &SETTING_1::BACK_BT)
        .field("SAVE_NO_BT", &SETTING_1::SAVE_NO_BT)
        .field("LOAD_NO_BT", &SETTING_1::LOAD_NO_BT)
        .field("SETTING_PL", &SETTING_1::SETTING_PL)
        .field("SAVE_PL", &SETTING_1::SAVE_PL)
        .field("LOAD_PL", &SETTING_1::LOAD_PL)
        .field("LANG_PL", &SETTING_1::LANG_PL)
        .field("CLOSE_BT", &SETTING_1::CLOSE_BT)
        .field("OPTIONS_BT", &SETTING_1::OPTIONS_BT)
        .field("OPTIONS_NO_BT", &SETTING_1::OPTIONS_NO_BT)
        .field("OPTIONS_PL", &SETTING_1::OPTIONS_PL)
        .field("SETTING_PAGE", &SETTING_1::SETTING_PAGE)
        .call("CLOSE", &SETTING_1::CLOSE);
}

void SETTING_1::onPointerTap() {
    if (SETTING_BT) {
        // The panel may have been closed by its own close button, back or a tap beside it.
        if (SETTING_PL) SETTING_ON = SETTING_PL->activeSelf();
        SETTING_ON = !SETTING_ON;
        lobby::setActive(SETTING_PL, SETTING_ON);
    }
    if (SAVE_BT) lobby::setActive(SAVE_PL, true);
    if (LOAD_BT) lobby::setActive(LOAD_PL, true);
    if (LANG_BT) lobby::setActive(LANG_PL, true);
    if (BACK_BT) lobby::setActive(LANG_PL, false);
    if (SAVE_NO_BT) lobby::setActive(SAVE_PL, false);
    if (LOAD_NO_BT) lobby::setActive(LOAD_PL, false);
    if (OPTIONS_BT || OPTIONS_NO_BT) {
        lobby::setActive(OPTIONS_PL, OPTIONS_BT);
        lobby::setActive(SETTING_PAGE, !OPTIONS_BT);
    }
    // At the next frame: the controls that read this tap by ray later in this frame
    // must still find the panel in the way, not what lies behind it.
    if (CLOSE_BT) invoke("CLOSE", 0);
}

void SETTING_1::CLOSE() {
    // Opened again, the panel shows its first page.
    for (const auto* sub : {&SAVE_PL, &LOAD_PL, &LANG_PL, &OPTIONS_PL}) lobby::setActive(*sub, false);
    lobby::setActive(SETTING_PAGE, true);
    lobby::setActive(SETTING_PL, false);
}

void UI_SCALE::onPointerDown() { transform().setLocalScale({0.95f, 0.95f, 1}); }

void UI_SCALE::onPointerLeave() { transform().setLocalScale({1, 1, 1}); }

void UI_SCALE::onPointerTap() {
    // Restored here too, without waiting for the pointer to leave.
    transform().setLocalScale({1, 1, 1});
    if (AOUDIO_PUBLIC* sound = AOUDIO_PUBLIC::instance.get()) sound->AOUDIO_PLAY_TRACK_3();
}
