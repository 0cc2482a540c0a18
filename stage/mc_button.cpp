/*
 * Turns a tap on a menu button into a scene change behind a black fade. onPointerTap saves the
 * values it is about to touch, slows time, raises leaving_ to block further taps and starts one of
 * three sequences, all of which run fadeAndLoad. If the load is refused, undoTransition puts the
 * saved state back and clears leaving_.
 */
#include "stage/mc_button.h"

#include "data/data_manager.h"
#include "data/stage_number.h"
#include "effects/fade.h"
#include "effects/sound.h"

namespace {
constexpr std::size_t kBlackScreenChild = 2;
}

void MC_BUTTON::describe(eng::TypeBuilder<MC_BUTTON>& t) {
    t.field("REPLAY", &MC_BUTTON::REPLAY)
        .field("NEXT_STGAGE", &MC_BUTTON::NEXT_STGAGE)
        .field("LOBBY_STGAGE", &MC_BUTTON::LOBBY_STGAGE)
        .field("NOW_Stage_Scene", &MC_BUTTON::NOW_Stage_Scene)
        .field("NEXT_Stage_Scene", &MC_BUTTON::NEXT_Stage_Scene)
        .field("MC", &MC_BUTTON::MC)
        .field("PP_C", &MC_BUTTON::PP_C)
        .field("BLACK_SCREEN", &MC_BUTTON::BLACK_SCREEN);
    t.sequence("REPLAY_C", &MC_BUTTON::REPLAY_C)
        .sequence("NEXT_STGAGE_C", &MC_BUTTON::NEXT_STGAGE_C)
        .sequence("LOBBY_C", &MC_BUTTON::LOBBY_C);
}

void MC_BUTTON::onStart() {
    if (eng::SceneObject* canvas = world().find("Canvas_TOP"))
        if (eng::SceneObject* black = canvas->child(kBlackScreenChild)) BLACK_SCREEN = black;
    if (BLACK_SCREEN)
        if (FADE* fade = BLACK_SCREEN->getComponent<FADE>()) fade->SPEED = stage::kMenuFadeSpeed;
}

void MC_BUTTON::onPointerTap() {
    if (leaving_) return;
    effects::playTapSound(world());
    if (!REPLAY && !(NEXT_STGAGE && MC) && !LOBBY_STGAGE) return;
    if (!PP_C)
        if (eng::SceneObject* ctrl = world().find("PLAYER_CTRL")) PP_C = ctrl->getComponent<PP_CTRL>();
    data::PlayerData* record = data::record();

    // Everything is saved before anything is changed; taken later, the snapshot would hold the
    // slowed 0.1 values and an undo would restore those.
    before_.timeScale = world().time().timeScale;
    if (PP_C) {
        before_.timeSpeed = PP_C->TIME_SPEED;
        before_.timeSpeedStop = PP_C->TIME_SPEED_STOP;
        PP_C->TIME_SPEED = stage::kMenuTimeScale;
        PP_C->TIME_SPEED_STOP = stage::kMenuTimeScale;
    }
    before_.blackActive = BLACK_SCREEN && BLACK_SCREEN->activeSelf();
    if (FADE* fade = BLACK_SCREEN ? BLACK_SCREEN->getComponent<FADE>() : nullptr) before_.fadeAlpha = fade->color.a;
    if (record) before_.stageName = record->ST_NUMBER_d;
    leaving_ = true;

    // REPLAY is tested first and wins over the other flags.
    if (REPLAY) {
        NOW_Stage_Scene = world().activeSceneName();
        startSequence("REPLAY_C");
    } else if (NEXT_STGAGE) {
        NEXT_Stage_Scene = std::string(data::kStagePrefix) + std::to_string(MC->FINAL_ST_NUM + 1);
        // Recorded before the load, so undoTransition has to write the earlier name back if the
        // scene is refused.
        if (record) record->ST_NUMBER_d = NEXT_Stage_Scene;
        startSequence("NEXT_STGAGE_C");
    } else {
        startSequence("LOBBY_C");
    }
}

eng::Sequence MC_BUTTON::REPLAY_C() { co_await fadeAndLoad(NOW_Stage_Scene); }

eng::Sequence MC_BUTTON::NEXT_STGAGE_C() { co_await fadeAndLoad(NEXT_Stage_Scene); }

eng::Sequence MC_BUTTON::LOBBY_C() { co_await fadeAndLoad("LOBBY"); }

// The name is taken by value, so the coroutine owns its copy across both waits.
eng::Sequence MC_BUTTON::fadeAndLoad(std::string scene) {
    co_await eng::wait(stage::kMenuFadeDelay);
    world().time().timeScale = stage::kMenuTimeScale;
    if (BLACK_SCREEN) BLACK_SCREEN->setActive(true);
    co_await eng::wait(stage::kMenuFadeHold);
    // A missing or broken scene is refused here; the menu stays usable.
    if (!world().loadScene(scene)) undoTransition();
}

// Without this the player would sit on a black screen in slow motion with no way on.
void MC_BUTTON::undoTransition() {
    if (PP_C) {
        PP_C->TIME_SPEED = before_.timeSpeed;
        PP_C->TIME_SPEED_STOP = before_.timeSpeedStop;
        world().time().timeScale = before_.timeSpeedStop;  // the finger is up after the tap
    } else {
        // No PP_CTRL was found at the tap, so the scale read from the world is the one to return
        // to.
        world().time().timeScale = before_.timeScale;
    }
    if (BLACK_SCREEN) {
        if (FADE* fade = BLACK_SCREEN->getComponent<FADE>()) {
            fade->color.a = before_.fadeAlpha;
            // Pushed to the image here as well, so its colour is already back when the object's
            // active state is restored.
            if (fade->image) fade->image->color = fade->color;
        }
        BLACK_SCREEN->setActive(before_.blackActive);
    }
    if (data::PlayerData* record = data::record()) record->ST_NUMBER_d = before_.stageName;
    // Cleared last, so the next tap takes its snapshot from restored values.
    leaving_ = false;
}
