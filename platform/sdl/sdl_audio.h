#pragma once
#include <cstdint>

#include "platform/audio_mixer.h"

namespace platform {

// The SDL output device feeding a mixer. A device that will not open is logged and stays silent.
class AudioDevice {
public:
    explicit AudioDevice(Mixer& mixer);
    ~AudioDevice();
    bool open() const { return device_ != 0; }
    void setPaused(bool paused);  // the whole output, while the window is hidden

private:
    static void callback(void* self, std::uint8_t* stream, int len);
    Mixer& mixer_;
    std::uint32_t device_ = 0;
};

}  // namespace platform
