/*
 * Decides at start-up whether the player goes straight to the lobby or picks a language first.
 * LOGO reads the record and runs one of two sequences; the second stops at the panel, and a tap on
 * a LANGUAGE_PANEL button stores the choice and starts the first.
 */
#include "lobby/boot.h"

#include "data/data_manager.h"
#include "effects/sound.h"

void LOGO::describe(eng::TypeBuilder<LOGO>& t) {
    t.field("BLACK_SCREEN", &LOGO::BLACK_SCREEN).field("LANGUAGE_PANEL", &LOGO::LANGUAGE_PANEL);
    t.sequence("Paten1", &LOGO::Paten1).sequence("Paten2", &LOGO::Paten2);
}

void LOGO::onStart() {
    const data::PlayerData* record = data::record();
    // With no record the panel is skipped, as a choice could not be stored.
    startSequence(record && record->LANGUAGE == lobby::kNoLanguage ? "Paten2" : "Paten1");
}

eng::Sequence LOGO::Paten1() {
    co_await eng::wait(lobby::kBootPause);
    if (BLACK_SCREEN) BLACK_SCREEN->setActive(true);
    co_await eng::wait(lobby::kBootFade);
    world().loadScene("LOBBY");
}

eng::Sequence LOGO::Paten2() {
    co_await eng::wait(lobby::kBootPause);
    if (LANGUAGE_PANEL) LANGUAGE_PANEL->setActive(true);
}

void LANGUAGE_PANEL::describe(eng::TypeBuilder<LANGUAGE_PANEL>& t) {
    t.field("K", &LANGUAGE_PANEL::K)
        .field("E", &LANGUAGE_PANEL::E)
        .field("J", &LANGUAGE_PANEL::J)
        .field("C", &LANGUAGE_PANEL::C)
        .field("LOGO_SCENE", &LANGUAGE_PANEL::LOGO_SCENE)
        .field("LOBBY_SCENE", &LANGUAGE_PANEL::LOBBY_SCENE)
        .field("LOGO", &LANGUAGE_PANEL::LOGO);
}

void LANGUAGE_PANEL::onPointerTap() {
    effects::playTapSound(world());
    if (data::PlayerData* record = data::record()) {
        const bool flags[] = {K, E, J, C};
        // The flag's position is the stored number: K 0, E 1, J 2, C 3. If several are set, the
        // last wins.
        for (int i = 0; i < 4; ++i)
            if (flags[i]) record->LANGUAGE = i;
        data::saveRecord();
    }
    if (LOGO_SCENE) {
        if (LOGO) LOGO->startSequence("Paten1");
        if (eng::SceneObject* panel = object().parent()) panel->setActive(false);
    }
    if (LOBBY_SCENE) world().loadScene("LOBBY");
}
