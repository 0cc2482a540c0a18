#include "effects/sound_board.h"

#include <string>

void SOUND_CUE::describe(eng::TypeBuilder<SOUND_CUE>& t) { t.field("cooldown", &SOUND_CUE::cooldown); }

void SOUND_CUE::onCreate() {
    voices_.clear();
    for (eng::AudioSource* s : object().getComponentsInChildren<eng::AudioSource>(true)) voices_.emplace_back(*s);
    if (voices_.empty()) eng::logWarning("SOUND_CUE '" + object().name() + "' has no AudioSource to play");
}

bool SOUND_CUE::play() {
    if (voices_.empty() || world().audio().paused) return false;
    // Real time: in slow motion the guns fire less often, and a cooldown in game time would let them through ten to one.
    const double now = world().time().unscaledTime;
    if (now - last_ < cooldown) return false;
    last_ = now;
    eng::AudioSource* voice = voices_[next_ % voices_.size()].get();
    next_ = (next_ + 1) % voices_.size();
    if (!voice) return false;
    voice->play();
    ++plays_;
    return true;
}

void SOUND_BOARD::onCreate() {
    // A board made by a later load of its scene stays inert and dies with that scene.
    if (!claimInstance(*this)) return;
    if (object().parent())
        eng::logWarning("SOUND_BOARD on '" + object().name() + "' is not a root; it will not survive a scene load");
    object().keepAcrossLoads();
}

SOUND_CUE* SOUND_BOARD::cue(std::string_view name) const {
    for (const auto& c : object().children())
        if (c->name() == name) return c->getComponent<SOUND_CUE>();
    return nullptr;
}

bool effects::playSound(std::string_view name) {
    const SOUND_BOARD* board = SOUND_BOARD::instance.get();
    SOUND_CUE* cue = board ? board->cue(name) : nullptr;
    return cue && cue->play();
}
