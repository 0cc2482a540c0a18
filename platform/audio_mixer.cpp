/*
 * Turns sound files into mono or stereo float clips and mixes the playing ones into one stereo
 * stream. Once a frame sync() compares each live source with the state it kept for it, asks clip()
 * for the decoded sound and opens or updates a voice; waiting one-shots go the same way. mix()
 * then advances the voices, resampling each clip to the output rate. The two sides meet only in
 * the voices and volume settings under mutex_, so neither needs the other's thread.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"

namespace platform {

namespace {

#ifdef SKY_NO_THREADS
// Without threads (the browser) a clip decodes when first played, on the frame.
constexpr auto kDecodeOff = std::launch::deferred;
#else
// A future from std::async waits for its task when destroyed, so destroying a mixer with entries
// still in loading_ blocks until those decodes end.
constexpr auto kDecodeOff = std::launch::async;
#endif

// The top byte is widened first because shifting it by 24 as an int could reach the sign bit.
// Bytes 10 27 00 00 (hex) give 10000.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Walks the chunks to find the format and the sample bytes, then averages each frame's channels
// into one float. *error is written only on failure, when it must not be null.
std::optional<Clip> decodeWav(const std::vector<std::uint8_t>& b, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Clip> {
        *error = why;
        return std::nullopt;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    int format = 0, channels = 0, bits = 0, rate = 0;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(&b[at + 4]);
        const size_t body = at + 8;
        // Compared with the bytes left rather than added to body, so a huge size cannot wrap
        // around. The loop condition keeps body within the file, so the subtraction cannot go
        // below zero.
        if (size > b.size() - body) return fail("a chunk runs past the end of the file");
        // The fields read here end at byte 16 of the chunk, hence the minimum size; a longer one
        // has its extra bytes skipped.
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            format = le16(&b[body]);
            channels = le16(&b[body + 2]);
            rate = static_cast<int>(le32(&b[body + 4]));
            bits = le16(&b[body + 14]);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            data = &b[body];
            dataSize = size;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a size of 5 advances
        // by 6.
        at = body + size + (size & 1);
    }
    if (!format) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) return fail("unsupported channel count or rate");
    const bool pcm = format == 1 && (bits == 8 || bits == 16);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return fail("only 8/16-bit PCM and 32-bit float WAV are supported");
    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // Rounds down, so a cut-off last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, make 2 frames.
    const size_t frames = dataSize / frameBytes;
    Clip c;
    c.rate = rate;
    c.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int ch = 0; ch < channels; ++ch) {
            const std::uint8_t* p = data + f * frameBytes + static_cast<size_t>(ch) * (bits / 8);
            // 8-bit WAV samples are unsigned around 128, so 0 becomes -1 and 128 becomes 0; 16-bit
            // ones are already signed.
            if (bits == 8) sum += (p[0] - 128) / 128.0f;
            else if (bits == 16) sum += static_cast<std::int16_t>(le16(p)) / 32768.0f;
            else {
                float v;
                // Copied bytewise because p need not be aligned for a float.
                std::memcpy(&v, p, 4);
                sum += v;
            }
        }
        // The average, not the sum, keeps full-scale channels within range. The clip keeps its
        // default of one channel to match.
        c.samples[f] = sum / channels;
    }
    return c;
}

void Mixer::setOutputRate(int rate) {
    std::lock_guard lock(mutex_);
    // mix() divides by this rate, so zero or less falls back to 48000.
    rate_ = rate > 0 ? rate : 48000;
}

void Mixer::addClip(const std::string& name, Clip c) {
    std::lock_guard lock(mutex_);
    // Voices share ownership of their clip, so one already playing the old clip under this name
    // keeps it.
    clips_[name] = std::make_shared<const Clip>(std::move(c));
}

// Called with mutex_ already held by sync(); locking it here again would deadlock. A null result
// with *pending false means the clip failed for good.
std::shared_ptr<const Clip> Mixer::clip(eng::World& world, const std::string& name, bool* pending) {
    *pending = false;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    auto loading = loading_.find(name);
    if (loading == loading_.end()) {
        const bool ogg = world.assetPath("sounds/" + name + ".ogg").has_value();
        auto path = world.assetPath("sounds/" + name + (ogg ? ".ogg" : ".wav"));
        if (!path) {
            eng::logError("audio: no sound '" + name + "' under sounds/ (run tools/make-sounds)");
            clips_[name] = nullptr;  // a failure is remembered, so it is logged once
            return nullptr;
        }
        // A music loop takes tens of milliseconds to decode: never on the frame.
        loading = loading_.emplace(name, std::async(kDecodeOff, [file = *path, ogg] {
            std::ifstream in(file, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Loaded out;
            if (auto c = ogg ? decodeOgg(bytes, &out.error) : decodeWav(bytes, &out.error))
                out.clip = std::make_shared<const Clip>(std::move(*c));
            else out.error = std::string(1, '\'').append(file.string()).append("': ").append(out.error);
            return out;
        })).first;
    }
    // A deferred task reports deferred, not timeout, so it falls through and get() decodes it
    // right here.
    if (const auto state = loading->second.wait_for(std::chrono::seconds(0)); state == std::future_status::timeout) {
        *pending = true;
        return nullptr;
    }
    // A future yields its result once, so the entry leaves loading_ and the outcome, null
    // included, moves to clips_.
    Loaded done = loading->second.get();
    loading_.erase(loading);
    if (!done.clip) eng::logError("audio: " + done.error);
    clips_[name] = done.clip;
    return done.clip;
}

int Mixer::startVoice(std::shared_ptr<const Clip> c, float volume, bool music, bool loop) {
    Voice v{std::move(c), 0, volume, music, loop, false, false};
    // Finished slots are reused and none is erased, so the indexes held in sources_ do not shift.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].done) {
            voices_[i] = std::move(v);
            return static_cast<int>(i);
        }
    voices_.push_back(std::move(v));
    return static_cast<int>(voices_.size() - 1);
}

void Mixer::sync(eng::World& world) {
    const auto& live = world.liveComponentsOf<eng::AudioSource>();
    std::lock_guard lock(mutex_);
    globalPaused_ = world.audio().paused;
    globalVolume_ = world.audio().volume;
    musicVolume_ = world.audio().musicVolume;
    effectsVolume_ = world.audio().effectsVolume;
    std::map<const void*, SourceState> next;
    for (eng::AudioSource* s : live) {
        auto found = sources_.find(s);
        SourceState st;
        // Kept state counts only while its Ref still yields this very source. Otherwise it starts
        // fresh with a play count of 0, so a source first seen with a higher count is started.
        if (found != sources_.end() && found->second.source.get() == s) st = found->second;
        else st.source.reset(s);
        Voice* v = st.voice >= 0 && !voices_[st.voice].done ? &voices_[st.voice] : nullptr;
        if (!v) st.voice = -1;
        // A new play() restarts the main voice from the top.
        if (s->playCount() != st.playCount) {
            // Only a difference matters: a count going from 2 to 5 between two syncs restarts the
            // voice once.
            st.playCount = s->playCount();
            if (v) v->done = true;
            st.voice = -1;
            v = nullptr;
            st.waiting = true;
        }
        if (st.waiting) {
            bool pending = false;
            // With sound off a passing effect is dropped rather than saved up to burst out when it comes back on.
            const bool wanted = (s->isPlaying() || s->isPaused()) && (!globalPaused_ || s->loop);
            auto c = wanted ? clip(world, s->clip, &pending) : nullptr;
            st.waiting = pending;
            // The pointer is taken after startVoice(), which may grow voices_ and move its
            // elements.
            if (c) st.voice = startVoice(c, s->volume, s->music, s->loop), v = &voices_[st.voice];
        }
        if (v) {
            const bool stopped = !s->isPlaying() && !s->isPaused();
            if (stopped) {
                v->done = true;
                st.voice = -1;
            } else {
                v->paused = s->isPaused();
                v->volume = s->volume;
                v->music = s->music;
                v->loop = s->loop;
            }
        }
        if (!globalPaused_)
            for (const std::string& name : s->pendingOneShots()) waitingShots_.push_back({name, s->volume, s->music});
        // Cleared even when sound is off, or the same shots would be queued again at the next
        // sync.
        s->clearOneShots();
        next[s] = st;
    }
    // One-shots start as their clips become ready; a failed clip drops its shots.
    std::erase_if(waitingShots_, [&](const OneShot& shot) {
        // The test also does the work: a ready clip starts its voice and the shot leaves the list,
        // while a pending one stays for the next sync.
        bool pending = false;
        if (globalPaused_) return true;
        if (auto c = clip(world, shot.clip, &pending)) startVoice(c, shot.volume, shot.music, false);
        return !pending;
    });
    // Sources that stopped being live fall silent.
    for (auto& [key, st] : sources_)
        if (!next.count(key) && st.voice >= 0) voices_[st.voice].done = true;
    // A source missing from this sync loses its state, and is treated as new if it comes back.
    sources_ = std::move(next);
}

void Mixer::mix(float* out, int frames) {
    // Cleared before any early return, so a global pause gives silence rather than stale samples.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    if (globalPaused_) return;
    for (Voice& v : voices_) {
        // An empty clip must not get further: the wrap below would take fmod by zero.
        if (v.done || v.paused || !v.clip || v.clip->samples.empty()) continue;
        const auto& s = v.clip->samples;
        const size_t count = v.clip->frames();
        const size_t width = v.clip->channels == 2 ? 2 : 1;
        // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output moves 0.5 each time.
        const double step = static_cast<double>(v.clip->rate) / rate_;
        const float gain = v.volume * globalVolume_ * (v.music ? musicVolume_ : effectsVolume_);
        const auto n = static_cast<double>(count);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= n) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: in a 100-frame clip, position
                // 100.5 becomes 0.5.
                v.position = std::fmod(v.position, n);
            }
            const auto i = static_cast<size_t>(v.position);
            const float t = static_cast<float>(v.position - i);
            // A looping clip's last frame leads into its first, so the wrap is seamless.
            const bool last = i + 1 >= count;
            const size_t j = last ? 0 : i + 1;
            for (size_t ch = 0; ch < 2; ++ch) {
                const size_t c = width == 2 ? ch : 0;
                const float a = s[i * width + c];
                // A clip that does not loop slides towards zero after its last frame. At position
                // 2.25 the result is a quarter of the way from frame 2 to frame 3.
                const float b = last && !v.loop ? 0.0f : s[j * width + c];
                out[2 * f + ch] += (a + (b - a) * t) * gain;
            }
            v.position += step;
        }
    }
    // Clamped once, after all voices are summed: two at 0.8 make 1.6, which becomes 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    // Looks only at each voice's own flags, so voices held by the global pause still count.
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done && !v.paused; }));
}

}  // namespace platform
