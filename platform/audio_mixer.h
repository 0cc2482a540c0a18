#pragma once
// Mixes the world's AudioSources. sync() runs on the game thread once a
// frame and reads the sources; mix() runs on the audio thread (or a test)
// and never touches the world.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace eng {
class World;
class AudioSource;
}  // namespace eng

namespace platform {

struct Clip {
    int rate = 22050;
    int channels = 1;            // 1, or 2 with samples interleaved left, right
    std::vector<float> samples;
    size_t frames() const { return channels == 2 ? samples.size() / 2 : samples.size(); }
};

// 8/16-bit PCM or 32-bit float WAV, any channel count (mixed down to mono); nullopt with *error.
std::optional<Clip> decodeWav(const std::vector<std::uint8_t>& bytes, std::string* error);
// Ogg Vorbis, mono or stereo kept as is (more channels are mixed down to mono); nullopt with *error.
std::optional<Clip> decodeOgg(const std::vector<std::uint8_t>& bytes, std::string* error);

class Mixer {
public:
    explicit Mixer(int outputRate = 48000) : rate_(outputRate) {}

    void setOutputRate(int rate);
    // Clips are looked up as sounds/NAME.ogg, then sounds/NAME.wav, in the world's asset roots, on first use,
    // and decoded off the game thread: a source starts once its clip is ready. A missing one is logged once.
    void sync(eng::World& world);
    // Stereo interleaved float frames, replacing what is in out.
    void mix(float* out, int frames);

    size_t activeVoices() const;
    void addClip(const std::string& name, Clip clip);  // tests and tools

private:
    struct Voice {
        std::shared_ptr<const Clip> clip;
        double position = 0;  // in clip samples
        float volume = 1;
        bool music = false;
        bool loop = false;
        bool paused = false;
        bool done = false;
    };
    struct SourceState {
        eng::Ref<eng::AudioSource> source;
        unsigned playCount = 0;
        int voice = -1;        // index into voices_ of the main voice, -1 none
        bool waiting = false;  // played, its clip still decoding
    };
    struct Loaded {
        std::shared_ptr<const Clip> clip;
        std::string error;  // when clip is null
    };
    struct OneShot {
        std::string clip;
        float volume;
        bool music;
    };

    // The clip once decoded, else null; *pending tells a clip on its way from one that failed.
    std::shared_ptr<const Clip> clip(eng::World& world, const std::string& name, bool* pending);
    int startVoice(std::shared_ptr<const Clip> c, float volume, bool music, bool loop);

    int rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::map<const void*, SourceState> sources_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;  // a failed one is null
    std::map<std::string, std::future<Loaded>> loading_;
    std::vector<OneShot> waitingShots_;
    bool globalPaused_ = false;
    float globalVolume_ = 1;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace platform
