#pragma once
// Records every stage play and plays replays back.
//
// The deck is the world's input source: it wraps the live one (the platform's devices, the
// autopilot, a script) and sees exactly the InputEvents the world receives, every frame.
// When a stage scene is put in place it reseeds the world's generator with a seed of the
// run's own and starts recording, the length of every frame included. When either end
// panel opens (or the stage is left) the replay is finished: kept in memory for "Watch" and
// written into replays/ in the data folder by the shelf's own thread.
//
// Watching a replay puts the record's stand-in in place (data::beginWatch), loads the stage,
// reseeds with the replay's seed and feeds the recorded events and frame lengths instead of
// the live input, which is read and dropped (Escape ends the watch). Once the recorded frames
// are over the run's result is compared with the recorded one; the end panel stays a moment,
// then the game goes back to the scene it came from with the player's own record.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "game/replay.h"
#include "game/stage_watch.h"

namespace game {

// The replays folder: each replay is written, and the oldest dropped past the bounds, on a
// thread of the shelf's own; what went wrong there is logged by the caller's next call.
class ReplayShelf {
public:
    static constexpr std::size_t kMaxFiles = 50;
    static constexpr std::uintmax_t kMaxBytes = 32u << 20;

    explicit ReplayShelf(std::filesystem::path dir);
    ~ReplayShelf();  // finishes every queued write
    ReplayShelf(const ReplayShelf&) = delete;
    ReplayShelf& operator=(const ReplayShelf&) = delete;

    const std::filesystem::path& directory() const { return dir_; }
    void put(std::string name, Replay replay);  // a name without its ".json"
    void flush();                               // returns once every queued write is done
    void report();                              // logs what the thread found; cheap when nothing

private:
    struct Job {
        std::string name;
        Replay replay;
    };
    void run();
    void write(Job& job);  // on the thread, mutex not held
    void prune(const std::string& kept);

    std::filesystem::path dir_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<Job> queue_;
    bool busy_ = false, stop_ = false;
    std::vector<std::pair<bool, std::string>> reports_;  // (error, text)
    std::atomic<bool> reportsWaiting_{false};
    std::thread thread_;
};

class ReplayDeck : public eng::InputSource {
public:
    // Wraps the world's input source, hooks its scene installs and returns the deck. With
    // ownsScreen (headless) a watch also sets the world's screen to the recorded sizes; in a
    // window the platform owns it, and a watch at another size scales the pointer instead.
    static std::shared_ptr<ReplayDeck> install(eng::World& world, bool ownsScreen);
    static ReplayDeck* of(const eng::World& world);  // the deck of that world, or null

    ReplayDeck(eng::World& world, std::shared_ptr<eng::InputSource> live, bool ownsScreen);
    ~ReplayDeck() override;

    void poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) override;
    float frameSeconds(float realSeconds) override;

    // ---- recording
    bool recording() const { return recording_; }
    const Replay* last() const { return last_ ? &*last_ : nullptr; }  // the last play recorded
    void finish();  // ends a recording under way as "left" (the game is closing)
    ReplayShelf& shelf() { return shelf_; }

    // ---- watching
    // Puts the stand-in in place and, with `load`, asks for the stage (the caller loads it
    // otherwise). `back` is the scene to return to afterwards; empty stays on the stage.
    // False with the reason when the stage is not in this game.
    bool watch(Replay replay, std::string back, bool load, std::string* error);
    bool watching() const { return watch_ != Watch::None; }
    struct Outcome {
        ReplayResult recorded, watched;
        bool matches() const { return recorded == watched; }
    };
    // Set once the watched frames are over (or the stage was left before): what happened.
    const std::optional<Outcome>& outcome() const { return outcome_; }

    static constexpr int kHoldFrames = 150;  // the end panel stays this many frames after a watch

private:
    enum class Watch { None, Waiting, Playing, Holding };
    void sceneInstalled(const std::string& scene);
    void startRecording(const std::string& scene);
    void finishRecording(ReplayResult::End end);
    void dropRecording(const std::string& why);
    ReplayResult resultNow(ReplayResult::End end) const;
    void endWatch(ReplayResult::End endIfLeft);
    void playFrame(std::vector<eng::InputEvent>& out);

    eng::World& world_;
    std::shared_ptr<eng::InputSource> live_;
    bool ownsScreen_;
    ReplayShelf shelf_;
    std::vector<eng::InputEvent> dropped_;  // live input read during a watch

    // recording (buffers reserved once, kept between plays)
    bool recording_ = false;
    Replay rec_;
    std::optional<StageWatch> stageWatch_;
    std::int32_t totalAtStart_ = 0;
    float pendingSeconds_ = 0;
    bool pendingTimed_ = false;
    std::optional<Replay> last_;
    bool refusalSaid_ = false;

    // watching
    Watch watch_ = Watch::None;
    Replay play_;
    std::string back_;
    std::uint32_t playFrame_ = 0;  // frames of the replay played
    std::size_t nextEvent_ = 0, nextRun_ = 0, nextScreen_ = 0;
    std::uint32_t runLeft_ = 0;
    int holdLeft_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    bool scaleSaid_ = false;
    std::optional<Outcome> outcome_;
};

}  // namespace game
