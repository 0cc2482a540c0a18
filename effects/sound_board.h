#pragma once
// Sounds of game events (shots, hits, explosions, pickups, taps, the alarm):
// a board of cues made once, each a few long-lived voices. The rule that keeps
// rapid fire from stacking into a roar lives here: a cue restarts its oldest
// voice when all are busy and ignores a call that comes within its cooldown.
#include <string_view>
#include <vector>

#include "data/singleton.h"
#include "engine/engine.h"

// One sound of the board: its voices are the AudioSources of its children.
class SOUND_CUE : public eng::Component {
public:
    float cooldown = 0.05f;  // real seconds before the cue sounds again

    static void describe(eng::TypeBuilder<SOUND_CUE>& t);

    void onCreate() override;

    // False when the sound is switched off or the cue is cooling down.
    bool play();
    unsigned plays() const { return plays_; }  // times it sounded

private:
    std::vector<eng::Ref<eng::AudioSource>> voices_;
    size_t next_ = 0;
    double last_ = -1e9;
    unsigned plays_ = 0;
};

// The board: process-wide like the sound hub, its cues are its children, found by object name.
class SOUND_BOARD : public eng::Component, public data::Singleton<SOUND_BOARD> {
public:
    void onCreate() override;

    SOUND_CUE* cue(std::string_view name) const;
};

namespace effects {
// Plays a named cue of the board; nothing when there is no board or no such cue.
bool playSound(std::string_view name);
}  // namespace effects
