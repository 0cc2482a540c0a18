#pragma once
// A replay: one stage play as the world received it (the seed its generator started the
// stage with, what the player flew, the options that steer the run, the length of every
// frame and the input events of every frame), and how it ended. docs/replays.md gives the file format.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_manager.h"
#include "engine/input.h"

namespace game {

inline constexpr int kReplayFormat = 1;
inline constexpr std::size_t kMaxReplayBytes = 4u << 20;        // a file, and the text a recording may make
inline constexpr std::uint32_t kMaxReplayFrames = 60 * 60 * 60;  // an hour at 60 frames a second
inline constexpr std::size_t kMaxReplayEvents = 500'000;
inline constexpr float kMaxFrameSeconds = 0.25f;                 // the world's longest frame
inline constexpr int kMaxReplayScreen = 16'384;                  // pixels a side
inline constexpr double kMaxReplayPixel = 1e6;                   // as the --input reader allows

struct ReplayResult {
    enum class End { Cleared, Lost, Left };  // Left: the stage was left (or the game closed) before either panel
    End end = End::Left;
    std::int64_t score = 0;      // the run's raw coin score, as TOTAL_SCORE counts it
    std::int64_t coins = 0;      // coins the end panel paid, rounded as it shows them
    std::array<bool, 4> stars{};  // the stars this run earned (a clear only)
    friend bool operator==(const ReplayResult&, const ReplayResult&) = default;
};
std::string describe(const ReplayResult& r);  // "cleared, score 1,234, coins 2,000, stars 1 2 4"

struct Replay {
    std::string version;  // the game's version that recorded it
    data::WatchedStage stage;
    std::uint64_t seed = 0;
    // The options that change how the run flies, as they stood when the stage began; a watch
    // flies with these, not the watcher's. The shake's kick moves the camera the steering reads.
    bool screenShake = true;
    std::uint32_t frames = 0;  // frames of the stage recorded, numbered 1 ... frames
    struct FrameRun {
        std::uint32_t count = 0;   // this many frames in a row ...
        float seconds = 0;         // ... each this long, as the world was given it
        friend bool operator==(const FrameRun&, const FrameRun&) = default;
    };
    std::vector<FrameRun> frameTimes;
    struct Event {
        std::uint32_t frame = 0;
        eng::InputEvent event;
    };
    std::vector<Event> events;  // in frame order, in the order each frame received them
    struct Screen {
        std::uint32_t frame = 0;
        int width = 0, height = 0;
        friend bool operator==(const Screen&, const Screen&) = default;
    };
    std::vector<Screen> screens;  // the drawable's size from each frame on; the first at frame 1
    ReplayResult result;
};
bool sameInput(const Replay& a, const Replay& b);  // every field but the version, the result included

std::string replayToJson(const Replay& replay);
// Refuses, with the reason, anything but a replay of this version the reader's bounds hold.
std::optional<Replay> replayFromJson(std::string_view text, std::string* error);
// The same from a file: a plain file (not a link, a directory or a device) of at most kMaxReplayBytes.
std::optional<Replay> readReplayFile(const std::filesystem::path& file, std::string* error);

// Key names of the format ("Space"), or empty / nullopt for a key it has no name for.
std::string_view replayKeyName(eng::Key key);
std::optional<eng::Key> replayKeyFromName(std::string_view name);

}  // namespace game
