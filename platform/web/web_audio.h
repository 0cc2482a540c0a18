#pragma once
// The page's sound: the mixer's output queued on an OpenAL source (Emscripten's is Web Audio
// underneath). Browsers start audio only after a gesture; the context resumes on the first tap.
#include <cstdint>
#include <vector>

#include "platform/audio_mixer.h"

namespace platform {

class WebAudio {
public:
    explicit WebAudio(Mixer& mixer);
    ~WebAudio();
    bool open() const { return source_ != 0; }
    // Keeps the queue a few buffers ahead; called once a frame.
    void pump();
    void setPaused(bool paused);  // while the page is hidden

private:
    void fill(unsigned buffer);
    Mixer& mixer_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    std::vector<unsigned> buffers_;
    std::vector<float> scratch_;
    bool paused_ = false;
};

}  // namespace platform
