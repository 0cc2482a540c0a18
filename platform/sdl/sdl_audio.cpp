#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include "engine/log.h"

namespace platform {

namespace {

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Where there is no sound card, the ALSA library SDL loads prints eight lines of its configuration's failures to
// stderr on its own. The same failure comes back to SDL as an error, which the one warning below gives, so the
// library's lines are dropped: its handler is set through the same shared library SDL opens, kept open.
void quietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;  // no ALSA on this machine: nothing to quiet
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&dropAlsaMessage);
        return true;
    }();
    (void)done;
}

}  // namespace

AudioDevice::AudioDevice(Mixer& mixer) : mixer_(mixer) {
    quietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::logWarning(std::string("audio: no sound, SDL audio did not start: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        eng::logWarning(std::string("audio: no sound, the output device did not open: ") + SDL_GetError());
        return;
    }
    mixer_.setOutputRate(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    eng::logInfo("audio: " + std::to_string(have.freq) + " Hz on " + SDL_GetCurrentAudioDriver());
}

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void AudioDevice::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::callback(void* self, std::uint8_t* stream, int len) {
    auto* d = static_cast<AudioDevice*>(self);
    d->mixer_.mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace platform
