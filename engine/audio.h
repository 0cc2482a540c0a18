#pragma once
// Sound sources. The engine keeps what should be heard; the platform mixes it.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace eng {

struct AudioState {
    bool paused = false;  // the global sound pause
    float volume = 1;
    float musicVolume = 1;    // scales sources marked as music
    float effectsVolume = 1;  // scales every other source
};

class AudioSource : public Component {
public:
    std::string clip;  // name of a sound under assets/sounds, without extension
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;  // heard at the music volume rather than the effects volume

    static void describe(TypeBuilder<AudioSource>& t);
    void onActivate() override;
    void onDeactivate() override { playing_ = false; }

    void play();  // from the start
    void stop();
    void pause();
    void unpause();
    void playOneShot(const std::string& clipName);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }

    // Platform side: the number of play() calls so far, so a mixer can tell a restart.
    unsigned playCount() const { return playCount_; }
    const std::vector<std::string>& pendingOneShots() const { return oneShots_; }
    void clearOneShots() { oneShots_.clear(); }

private:
    bool playing_ = false, paused_ = false;
    unsigned playCount_ = 0;
    std::vector<std::string> oneShots_;
};

}  // namespace eng
