/*
 * Plays the mixer's output through buffers that circulate on one OpenAL source. The constructor
 * fills and queues them all and starts playback; pump then takes back the played ones, refills
 * them through fill and queues them again. When the device or context cannot be had, source_ stays
 * 0, and pump and setPaused do nothing.
 */
#include "platform/web/web_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

#include "engine/log.h"

namespace platform {

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 1024;     // about 21 ms a buffer
constexpr int kBuffers = 5;       // about 100 ms queued: a frame late now and then is not heard
constexpr ALenum kStereoFloat = 0x10011;  // AL_FORMAT_STEREO_FLOAT32

}  // namespace

WebAudio::WebAudio(Mixer& mixer) : mixer_(mixer) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        eng::logWarning("audio: no sound, the page has no Web Audio");
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        eng::logWarning("audio: no sound, the audio context did not start");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    // Stored only once the context is current: the failure paths above release their own handles,
    // so the destructor finds null and closes nothing twice.
    device_ = device;
    context_ = context;
    mixer_.setOutputRate(kRate);
    alGenSources(1, &source_);
    buffers_.resize(kBuffers);
    alGenBuffers(kBuffers, buffers_.data());
    // Two floats a frame, left and right: 1024 frames make 2048 floats, or 8192 bytes for each
    // upload in fill.
    scratch_.resize(kFrames * 2);
    for (unsigned b : buffers_) fill(b);
    alSourceQueueBuffers(source_, kBuffers, buffers_.data());
    alSourcePlay(source_);
    eng::logInfo("audio: " + std::to_string(kRate) + " Hz through Web Audio (it starts on the first tap)");
}

WebAudio::~WebAudio() {
    if (source_) {
        // The order matters: OpenAL refuses to delete buffers still attached to a source, and the
        // context goes before its device.
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    }
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void WebAudio::fill(unsigned buffer) {
    mixer_.mix(scratch_.data(), kFrames);
    alBufferData(buffer, kStereoFloat, scratch_.data(), static_cast<ALsizei>(scratch_.size() * sizeof(float)), kRate);
}

void WebAudio::pump() {
    // While paused the source is not in AL_PLAYING, so without this return the check at the end
    // would start it again.
    if (!source_ || paused_) return;
    ALint done = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; --done) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        fill(b);
        alSourceQueueBuffers(source_, 1, &b);
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry (a long frame): start again
}

void WebAudio::setPaused(bool paused) {
    if (!source_ || paused == paused_) return;
    paused_ = paused;
    if (paused) alSourcePause(source_);
    else alSourcePlay(source_);
}

}  // namespace platform
