/*
 * Runs the pause and sound buttons. One component serves both, with two flags deciding what a tap
 * does; the pause's state is simply whether the panel is active, and the sound's is the stored
 * preference. A pausing tap does not set the time scale itself but changes the two scales held by
 * the steering controller, which applies them on release. The simple toggle at the end sets the
 * world's scale directly.
 */
#include "stage/pouse.h"

#include "data/data_manager.h"
#include "data/stage_number.h"
#include "effects/sound.h"
#include "stage/mission_clear.h"
#include "stage/scene_lookup.h"

namespace {
using stage::show;
}  // namespace

// ---------------------------------------------------------------- POUSE

void POUSE::describe(eng::TypeBuilder<POUSE>& t) {
    t.field("PANNEL", &POUSE::PANNEL)
        .field("IMG_ON", &POUSE::IMG_ON)
        .field("IMG_OFF", &POUSE::IMG_OFF)
        .field("ON_OFF", &POUSE::ON_OFF)
        .field("PP_C", &POUSE::PP_C)
        .field("NOW_Stage_NUMBER_TXT", &POUSE::NOW_Stage_NUMBER_TXT)
        .field("NOW_Stage_NUMBER_1_TXT", &POUSE::NOW_Stage_NUMBER_1_TXT)
        .field("POUSE_BUTTON", &POUSE::POUSE_BUTTON)
        .field("AOUDIO_STOP_BUTTON", &POUSE::AOUDIO_STOP_BUTTON);
    t.sequence("Paten1", &POUSE::Paten1);
}

void POUSE::onStart() {
    ON_OFF = effects::soundSwitch(world());
    // Any value but OFF leaves the audio and the icons as they are.
    if (ON_OFF == "OFF") {
        world().audio().paused = true;
        showSound(false);
    }
    if (POUSE_BUTTON) {
        const std::string suffix = data::stageSceneSuffix(world().activeSceneName());
        const std::optional<int> n = data::parseStageNumber(suffix);
        // A suffix that is not a number is shown as it stands.
        if (NOW_Stage_NUMBER_TXT) NOW_Stage_NUMBER_TXT->text = n ? eng::formatN0(*n) : suffix;
        const data::PlayerData* record = data::record();
        if (record && record->Stage_difficulty == 1)
            for (const eng::Ref<eng::TextLabel>* label : {&NOW_Stage_NUMBER_TXT, &NOW_Stage_NUMBER_1_TXT})
                if (*label) (*label)->color = stage::kHardTint;
    }
}

void POUSE::onFrame() {
    // The flag is tested first, so a sound-only button never claims the back key.
    if (!POUSE_BUTTON || !world().input().claimBack()) return;
    togglePause();
    // No release follows a key, so the steering controller will not apply the new scale: do it here.
    if (PP_C) world().time().timeScale = world().input().pointerHeld() ? PP_C->TIME_SPEED : PP_C->TIME_SPEED_STOP;
}

void POUSE::onPointerTap() {
    effects::playTapSound(world());
    if (POUSE_BUTTON) togglePause();
    if (AOUDIO_STOP_BUTTON) toggleSound();
}

// The steering controller applies the new scale when this tap's release reaches it, later in the same frame.
void POUSE::togglePause() {
    if (!PP_C)
        if (eng::SceneObject* ctrl = world().find("PLAYER_CTRL")) PP_C = ctrl->getComponent<PP_CTRL>();
    const bool resume = PANNEL && PANNEL->activeSelf();
    show(PANNEL, !resume);
    if (!PP_C) return;
    // Pausing sets both scales to 0, so neither a touch nor a release can move the game on;
    // resuming gives 1 with the finger down and 0.1 with it up.
    PP_C->TIME_SPEED = resume ? 1 : 0;
    PP_C->TIME_SPEED_STOP = resume ? stage::kResumeTimeScale : 0;
}

void POUSE::toggleSound() {
    // Read again rather than taken from the field, so the switch starts from the stored value.
    ON_OFF = effects::soundSwitch(world());
    const bool turnOn = ON_OFF == "OFF";
    world().audio().paused = !turnOn;
    showSound(turnOn);
    world().preferences().setString(effects::kSoundSwitchKey, turnOn ? "ON" : "OFF");
}

void POUSE::showSound(bool on) {
    show(IMG_ON, on);
    show(IMG_OFF, !on);
}

eng::Sequence POUSE::Paten1() {
    co_await eng::wait(0.05f);
    world().time().timeScale = 0;
}

// ---------------------------------------------------------------- POUSE_LOW

void POUSE_LOW::describe(eng::TypeBuilder<POUSE_LOW>& t) { t.field("PANNEL", &POUSE_LOW::PANNEL); }

void POUSE_LOW::onPointerDown() {
    const bool resume = PANNEL && PANNEL->activeSelf();
    show(PANNEL, !resume);
    world().time().timeScale = resume ? 1 : 0;
}
