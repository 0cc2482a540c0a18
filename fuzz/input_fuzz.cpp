// The scripted-input reader behind --input: any text is either refused with a
// reason or read into a timeline that plays back in frame order into the
// engine's input, whatever the frame numbers and coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto script = eng::ScriptedInput::fromJson(text, &error);
    if (!script) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    eng::Input input;
    std::vector<eng::InputEvent> events;
    for (std::uint64_t frame : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{60}, std::uint64_t{1} << 32,
                                std::numeric_limits<std::uint64_t>::max()}) {
        events.clear();
        script->poll(frame, events);
        input.beginFrame(events);
        const eng::Vec2 at = input.pointerPosition();
        FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y));
        FUZZ_CHECK(!(input.pointerPressed() && !input.pointerHeld()));
    }
    return 0;
}
