// The replay reader behind --replay and a shared file: any text is either refused with a
// reason, or read into a replay that keeps the reader's bounds (its frames counted exactly
// by its frame lengths, its events in frame order within them, a screen from frame 1) and
// that writes back as text reading as the same replay.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_util.h"
#include "game/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const std::optional<game::Replay> r = game::replayFromJson(text, &error);
    if (!r) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(r->frames >= 1 && r->frames <= game::kMaxReplayFrames);
    std::uint64_t frames = 0;
    for (const game::Replay::FrameRun& run : r->frameTimes) {
        FUZZ_CHECK(run.count >= 1 && run.seconds >= 0 && run.seconds <= game::kMaxFrameSeconds);
        frames += run.count;
    }
    FUZZ_CHECK(frames == r->frames);
    std::uint32_t last = 1;
    for (const game::Replay::Event& e : r->events) {
        FUZZ_CHECK(e.frame >= last && e.frame <= r->frames);
        FUZZ_CHECK(std::isfinite(e.event.position.x) && std::isfinite(e.event.position.y));
        last = e.frame;
    }
    FUZZ_CHECK(!r->screens.empty() && r->screens.front().frame == 1);
    const std::string written = game::replayToJson(*r);
    const std::optional<game::Replay> back = game::replayFromJson(written, &error);
    FUZZ_CHECK(back && game::sameInput(*r, *back));
    FUZZ_CHECK(game::replayToJson(*back) == written);
    return 0;
}
