/*
 * Keeps a source's play state as flags, a restart counter and a queue of one-shot names for the
 * mixer to read; nothing is played here.
 */
#include "engine/audio.h"

namespace eng {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music);
}

void AudioSource::onActivate() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    playing_ = true;
    paused_ = false;
    // When the source is already sounding, this is the only thing a restart changes.
    ++playCount_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unpause() { paused_ = false; }

void AudioSource::playOneShot(const std::string& clipName) { oneShots_.push_back(clipName); }

}  // namespace eng
