#include "game/watch_button.h"

#include "effects/sound.h"
#include "game/replay_deck.h"

void WATCH_BUTTON::describe(eng::TypeBuilder<WATCH_BUTTON>& t) { t.field("BACK_SCENE", &WATCH_BUTTON::BACK_SCENE); }

void WATCH_BUTTON::onPointerTap() {
    if (asked_) return;
    effects::playTapSound(world());
    game::ReplayDeck* deck = game::ReplayDeck::of(world());
    // A watch's own end panel offers nothing to watch: the replay it shows is already playing.
    if (!deck || deck->watching() || !deck->last()) {
        eng::logInfo("WATCH_BUTTON: no stage play to watch");
        return;
    }
    std::string error;
    if (deck->watch(*deck->last(), BACK_SCENE, true, &error)) asked_ = true;
    else eng::logWarning("WATCH_BUTTON: " + error);
}
