// Ogg Vorbis decoding through stb_vorbis, kept in its own unit so the decoder's
// C macros stay out of the mixer.
#include <cstdlib>
#include <limits>

#include "platform/audio_mixer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace platform {

// Decodes the whole stream at once into 16-bit samples, then scales them to floats. The size is
// checked first because the decoder takes it as an int.
std::optional<Clip> decodeOgg(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (bytes.size() < 4 || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        *error = "not an Ogg Vorbis file";
        return std::nullopt;
    }
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    // The decoder reports failure as a negative count. pcm may still be null here, which free
    // accepts.
    if (frames < 0 || !pcm) {
        std::free(pcm);
        *error = "not a readable Ogg Vorbis stream";
        return std::nullopt;
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) {
        std::free(pcm);
        *error = "unsupported channel count or rate";
        return std::nullopt;
    }
    Clip c;
    c.rate = rate;
    // Stereo stays interleaved, and every other accepted layout ends up as one channel, matching
    // the two cases below.
    c.channels = channels == 2 ? 2 : 1;
    const auto n = static_cast<size_t>(frames);
    if (channels <= 2) {
        c.samples.resize(n * channels);
        // Dividing by 32768 maps the lowest sample, -32768, to exactly -1.0.
        for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = pcm[i] / 32768.0f;
    } else {
        c.samples.resize(n);
        for (size_t f = 0; f < n; ++f) {
            float sum = 0;
            for (int ch = 0; ch < channels; ++ch) sum += pcm[f * channels + ch];
            // The average keeps a many-channel frame in range: six channels at 16384 give 0.5, not
            // 3.
            c.samples[f] = sum / channels / 32768.0f;
        }
    }
    // The decoder allocated pcm with malloc, so every way out of this function has to free it.
    std::free(pcm);
    return c;
}

}  // namespace platform
