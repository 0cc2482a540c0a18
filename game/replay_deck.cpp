/*
 * Records each numbered stage as it is played and can later feed such a recording back to the
 * world in place of live input. The deck stands between the world and its real input source: for
 * each frame it settles the frame's length and then its events, either noting them down or
 * replaying noted ones. Scene installs are the turning points, where a recording or a watch ends
 * and the next begins. Finished recordings go to a shelf, whose own thread turns them into JSON,
 * writes them and deletes old ones. The threads share the shelf's queue and its reports under one
 * mutex, and the writer's log lines wait there until the deck's poll prints them.
 */
#include "game/replay_deck.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/stage_number.h"
#include "effects/options.h"
#include "game/version.h"
#include "stage/dead_pannel.h"
#include "stage/mission_clear.h"
#include "stage/scene_lookup.h"

namespace game {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the shelf

ReplayShelf::ReplayShelf(fs::path dir) : dir_(std::move(dir)) {
    // Started in the body, once the members before it are built, because run() takes the mutex at
    // once.
    thread_ = std::thread([this] { run(); });
}

// Replays still queued are written before this returns: run() leaves its loop only when the queue
// is empty, and join() waits for that. Setting stop_ under the lock keeps the thread from missing
// the wake-up between testing its condition and going to sleep.
ReplayShelf::~ReplayShelf() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ReplayShelf::put(std::string name, Replay replay) {
    {
        std::lock_guard lock(m_);
        queue_.push_back({std::move(name), std::move(replay)});
    }
    wake_.notify_one();
}

// Waits for busy_ as well as the queue, since a job leaves the queue before its file is written.
void ReplayShelf::flush() {
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

// Runs on every poll, so the atomic flag spares the lock while there is nothing to say. The flag
// is set and cleared under the mutex, together with the list it speaks for, so a line added
// meanwhile is not overlooked. Logging happens after the lock is released and does not hold up the
// writer.
void ReplayShelf::report() {
    if (!reportsWaiting_.load(std::memory_order_acquire)) return;
    std::vector<std::pair<bool, std::string>> lines;
    {
        std::lock_guard lock(m_);
        lines.swap(reports_);
        reportsWaiting_.store(false, std::memory_order_release);
    }
    for (auto& [error, text] : lines) error ? eng::logWarning(text) : eng::logInfo(text);
}

void ReplayShelf::run() {
    std::unique_lock lock(m_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing is left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // The lock must be released here: write() and prune() take the same mutex to leave their
        // reports, and put() must not wait for the disk.
        lock.unlock();
        write(job);
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

void ReplayShelf::write(Job& job) {
    auto say = [&](bool error, std::string text) {
        std::lock_guard lock(m_);
        reports_.emplace_back(error, std::move(text));
        reportsWaiting_.store(true, std::memory_order_release);
    };
    const std::string text = replayToJson(job.replay);
    // The reader refuses files above the same bound, so a longer text would make a replay that
    // could not be opened again.
    if (text.size() > kMaxReplayBytes) {
        say(true, "replay of " + job.replay.stage.stage + " not kept: " + std::to_string(text.size()) +
                      " bytes, more than a replay may hold (" + std::to_string(kMaxReplayBytes) + ")");
        return;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // What counts is whether the folder is there now, not whether the call above made it; a folder
    // that already existed is fine.
    if (!fs::is_directory(dir_, ec)) {
        say(true, "replays not kept: '" + dir_.string() + "' is not a folder that can be made" + (ec ? " (" + ec.message() + ")" : ""));
        return;
    }
    std::string name = job.name + ".json";
    // Names go down to the second, so two plays of one stage can collide: the second becomes
    // name-2.json, the next name-3.json. symlink_status looks at the entry itself, so a link that
    // points nowhere also counts as taken.
    for (int n = 2; fs::exists(fs::symlink_status(dir_ / name, ec)) && n < 1000; ++n) name = job.name + "-" + std::to_string(n) + ".json";
    std::string error;
    if (!eng::writeFileDurably(dir_ / name, text, &error)) {
        say(true, "replay of " + job.replay.stage.stage + " not kept: " + error);
        return;
    }
    say(false, "replay kept as '" + (dir_ / name).string() + "' (" + std::to_string(text.size()) + " bytes)");
    prune(name);
}

// The oldest replays go first (the names begin with the time they were made) until the
// folder is within both bounds. Links, folders and other files there are left alone.
void ReplayShelf::prune(const std::string& kept) {
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        // Temporary names are passed over because they may belong to a write in progress. The
        // regular-file test follows links, hence the separate link test. A file whose size can't
        // be read counts as 0 bytes but still counts as a file.
        const std::string name = it->path().filename().string();
        if (!name.ends_with(".json") || eng::isTemporaryName(name) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::uintmax_t size = it->file_size(ec);
        files.emplace_back(name, ec ? 0 : size);
    }
    std::sort(files.begin(), files.end());
    std::uintmax_t bytes = 0;
    for (auto& f : files) bytes += f.second;
    // files.size() - i is the number of entries not yet passed. With kMaxFiles + 2 files, i = 0
    // and i = 1 are over the count and i = 2 ends the loop, provided the bytes fit by then. The
    // replay just written is skipped even if its name sorts early, as it would after the clock was
    // set back.
    for (std::size_t i = 0; i < files.size() && (files.size() - i > kMaxFiles || bytes > kMaxBytes); ++i) {
        if (files[i].first == kept) continue;
        if (fs::remove(dir_ / files[i].first, ec)) {
            bytes -= files[i].second;
        } else {
            std::lock_guard lock(m_);
            reports_.emplace_back(true, "old replay '" + files[i].first + "' could not be removed: " + ec.message());
            reportsWaiting_.store(true, std::memory_order_release);
        }
    }
}

// ---------------------------------------------------------------- the deck

namespace {

// Lets of() find the deck of a world. There is no lock around the list, so decks are made, looked
// up and destroyed on one thread.
std::vector<std::pair<const eng::World*, ReplayDeck*>>& decks() {
    static std::vector<std::pair<const eng::World*, ReplayDeck*>> d;
    return d;
}

constexpr std::size_t kReservedEvents = 1u << 16;  // about 18 minutes of dragging at 60 frames a second
constexpr std::size_t kReservedRuns = 1u << 16;

// Year first and zero-padded, so sorting the names as text sorts them by time, which prune()
// relies on. UTC keeps that order when local time shifts.
std::string replayName(const std::string& stage) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &utc);
    return std::string(when) + "-" + stage;
}

}  // namespace

std::shared_ptr<ReplayDeck> ReplayDeck::install(eng::World& world, bool ownsScreen) {
    // The world's present source is handed to the deck before the deck replaces it; the other way
    // round, the deck would poll itself.
    auto deck = std::make_shared<ReplayDeck>(world, world.inputSource(), ownsScreen);
    world.setInputSource(deck);
    // The world may outlive the deck (its input replaced) and the deck goes with the world.
    world.setSceneInstallHook([weak = std::weak_ptr<ReplayDeck>(deck)](const std::string& scene) {
        if (auto d = weak.lock()) d->sceneInstalled(scene);
    });
    return deck;
}

ReplayDeck* ReplayDeck::of(const eng::World& world) {
    for (auto& [w, d] : decks())
        if (w == &world) return d;
    return nullptr;
}

ReplayDeck::ReplayDeck(eng::World& world, std::shared_ptr<eng::InputSource> live, bool ownsScreen)
    : world_(world), live_(std::move(live)), ownsScreen_(ownsScreen), shelf_(world.storage().directory() / "replays") {
    // Room is taken up front so that long plays seldom reallocate in the middle of a frame. To
    // keep it, startRecording() clears these vectors and finishRecording() copies rec_ instead of
    // moving it.
    rec_.events.reserve(kReservedEvents);
    rec_.frameTimes.reserve(kReservedRuns);
    rec_.screens.reserve(64);
    dropped_.reserve(64);
    decks().emplace_back(&world, this);
}

// Touches nothing of the world: it may be going at the same time.
ReplayDeck::~ReplayDeck() {
    std::erase_if(decks(), [this](auto& e) { return e.second == this; });
}

// Expects one call per frame, before that frame's poll(): a recording leaves the length in
// pendingSeconds_ for poll() to store, and a watch hands out the recorded length. After the last
// recorded frame real time applies again.
float ReplayDeck::frameSeconds(float realSeconds) {
    if (watch_ == Watch::Playing && playFrame_ < play_.frames) {
        // nextRun_ moves on as soon as a run is opened, so the current run is nextRun_ - 1. With
        // runs {3, 0.016} and {1, 0.020}, calls one to three return 0.016 and the fourth opens the
        // second run and returns 0.020.
        if (runLeft_ == 0 && nextRun_ < play_.frameTimes.size()) runLeft_ = play_.frameTimes[nextRun_++].count;
        if (runLeft_ > 0) --runLeft_;
        return nextRun_ > 0 ? play_.frameTimes[nextRun_ - 1].seconds : realSeconds;
    }
    if (recording_ && watch_ == Watch::None) {
        // Capped as the world caps it, so the length kept is the very one the frame runs on.
        pendingSeconds_ = realSeconds > 0 ? std::min(realSeconds, world_.time().maxFrameTime) : 0.0f;
        pendingTimed_ = true;
        return pendingSeconds_;
    }
    return realSeconds;
}

// Called at the start of a frame, so whatever it judges is the outcome of the frame before. While
// a watch is on, the player's own events go to dropped_ and never reach the world; only Escape is
// looked for among them.
void ReplayDeck::poll(std::uint64_t frame, std::vector<eng::InputEvent>& out) {
    shelf_.report();
    if (watch_ != Watch::None) {
        dropped_.clear();
        if (live_) live_->poll(frame, dropped_);
        const bool escape = std::any_of(dropped_.begin(), dropped_.end(), [](const eng::InputEvent& e) {
            return e.kind == eng::InputEvent::Kind::KeyDown && e.key == eng::Key::Escape;
        });
        if (watch_ == Watch::Playing) {
            if (escape || playFrame_ >= play_.frames) {
                // The frames are over: the world stands where the recorded run stood.
                if (stageWatch_) stageWatch_->afterFrame();
                const StageWatch::State s = stageWatch_ ? stageWatch_->state() : StageWatch::State::Going;
                const ReplayResult::End end = s == StageWatch::State::Cleared ? ReplayResult::End::Cleared
                                              : s == StageWatch::State::Lost  ? ReplayResult::End::Lost
                                                                              : ReplayResult::End::Left;
                outcome_ = Outcome{play_.result, resultNow(end)};
                eng::logInfo("replay of " + play_.stage.stage + " watched: " + describe(outcome_->watched) +
                             (outcome_->matches() ? ", as recorded" : "; recorded " + describe(outcome_->recorded)));
                watch_ = Watch::Holding;
                // This poll already counts as one held frame, because control falls through to the
                // countdown below. With a hold of 3, the way back is taken on the third poll;
                // after Escape it is taken at once.
                holdLeft_ = escape ? 0 : kHoldFrames;
            } else {
                playFrame(out);
                return;
            }
        }
        // back_ is emptied first so that the scene is asked for only once. When the load succeeds,
        // sceneInstalled() ends the watch; when it fails, it has to end here. With no scene to go
        // back to, the hold lasts until some other scene is installed.
        if (watch_ == Watch::Holding && --holdLeft_ <= 0 && !back_.empty()) {
            const std::string back = back_;
            back_.clear();
            if (!world_.loadScene(back)) endWatch(ReplayResult::End::Left);
        }
        return;
    }

    if (live_) live_->poll(frame, out);
    if (!recording_) return;
    // No stage watch yet means this is the recording's first frame. Later polls take the other
    // branch and let it judge the frame just flown.
    if (!stageWatch_) {
        stageWatch_.emplace(world_);
        // What the run flies with, read once the stage's objects exist (a store may come with them).
        if (const data::PlayerData* r = data::record()) {
            rec_.stage.mainPlane = r->PP_NUMBER;
            rec_.stage.wingPlane = r->MINI_PP_NUMBER;
            for (std::size_t i = 0; i < 11; ++i) {
                rec_.stage.mainLevels[i] = r->*data::mainLevelFields()[i];
                rec_.stage.wingLevels[i] = r->*data::wingLevelFields()[i];
            }
            rec_.stage.difficulty = r->Stage_difficulty;
            rec_.stage.progress = r->FINAL_NUM;
            // The baseline that resultNow() subtracts, since TOTAL_SCORE runs on across stages.
            totalAtStart_ = r->TOTAL_SCORE;
        }
    } else {
        stageWatch_->afterFrame();
    }
    // Ends before the new frame is counted, so the last recorded frame is the one that decided the
    // stage.
    if (const StageWatch::State s = stageWatch_->state(); s == StageWatch::State::Cleared || s == StageWatch::State::Lost) {
        finishRecording(s == StageWatch::State::Cleared ? ReplayResult::End::Cleared : ReplayResult::End::Lost);
        return;
    }
    // Both limits are tested before anything is added, so rec_ stays within the bounds the format
    // sets.
    if (rec_.frames >= kMaxReplayFrames) return dropRecording("it ran past an hour");
    if (rec_.events.size() + out.size() > kMaxReplayEvents) return dropRecording("it holds more input than a replay may");
    const std::uint32_t f = ++rec_.frames;
    const float seconds = pendingTimed_ ? pendingSeconds_ : 0.0f;
    pendingTimed_ = false;
    // Equal lengths in a row share one entry: 0.016, 0.016, 0.020 become {2, 0.016} and {1,
    // 0.020}. The comparison is exact on purpose, as a rounded length would make the watched
    // flight drift from the recorded one.
    if (!rec_.frameTimes.empty() && rec_.frameTimes.back().seconds == seconds) ++rec_.frameTimes.back().count;
    else rec_.frameTimes.push_back({1, seconds});
    const eng::Screen& screen = world_.screen();
    // An entry is added only when the size changes; the empty list makes sure frame 1 gets one.
    if (rec_.screens.empty() || rec_.screens.back().width != screen.width || rec_.screens.back().height != screen.height)
        rec_.screens.push_back({f, screen.width, screen.height});
    for (const eng::InputEvent& e : out) rec_.events.push_back({f, e});
}

// Mirrors the recording side of poll() step by step: the stage watch starts on the first frame and
// judges the previous one on each later frame, so both runs are measured at the same moments.
void ReplayDeck::playFrame(std::vector<eng::InputEvent>& out) {
    if (playFrame_ == 0) {
        stageWatch_.emplace(world_);
        if (const data::PlayerData* r = data::record()) totalAtStart_ = r->TOTAL_SCORE;
    } else if (stageWatch_) {
        stageWatch_->afterFrame();
    }
    const std::uint32_t f = ++playFrame_;
    for (; nextScreen_ < play_.screens.size() && play_.screens[nextScreen_].frame <= f; ++nextScreen_) {
        const Replay::Screen& s = play_.screens[nextScreen_];
        // A deck that owns the screen takes on the recorded size, which makes the scale below 1.
        // Otherwise the real size stays and the pointer is scaled to it.
        if (ownsScreen_) {
            world_.screen().width = s.width;
            world_.screen().height = s.height;
        }
        scaleX_ = static_cast<float>(s.width);
        scaleY_ = static_cast<float>(s.height);
    }
    // In a window of another size the pointer lands where it did in the picture, though not
    // to the bit: the flight may then part from the recorded one.
    const float sx = static_cast<float>(world_.screen().width) / scaleX_, sy = static_cast<float>(world_.screen().height) / scaleY_;
    if ((sx != 1 || sy != 1) && !scaleSaid_) {
        scaleSaid_ = true;
        eng::logWarning("replay: recorded at " + std::to_string(static_cast<int>(scaleX_)) + " x " + std::to_string(static_cast<int>(scaleY_)) +
                        " pixels, shown at " + std::to_string(world_.screen().width) + " x " + std::to_string(world_.screen().height) +
                        ": the pointer is scaled, and the run may not end as recorded");
    }
    // The cursor only moves forward, so events must be in frame order: one marked with a frame
    // already passed would hold back all those after it.
    for (; nextEvent_ < play_.events.size() && play_.events[nextEvent_].frame == f; ++nextEvent_) {
        eng::InputEvent e = play_.events[nextEvent_].event;
        // Recorded 800 pixels wide and shown 1600 wide, sx is 2 and a press at x = 100 lands at
        // 200. Other events pass unchanged.
        if (e.kind == eng::InputEvent::Kind::PointerDown || e.kind == eng::InputEvent::Kind::PointerMove ||
            e.kind == eng::InputEvent::Kind::PointerUp)
            e.position = {e.position.x * sx, e.position.y * sy};
        out.push_back(e);
    }
}

bool ReplayDeck::watch(Replay replay, std::string back, bool load, std::string* error) {
    // Tested before anything is touched, so a refusal leaves a running recording or watch as it
    // was.
    if (!world_.hasScene(replay.stage.stage)) {
        if (error) *error = "this game has no stage '" + replay.stage.stage + "'";
        return false;
    }
    if (recording_) finishRecording(ReplayResult::End::Left);
    if (watch_ != Watch::None) endWatch(ReplayResult::End::Left);
    play_ = std::move(replay);
    back_ = std::move(back);
    outcome_.reset();
    // Must be set before the scene loads, because sceneInstalled() starts playing only from
    // Waiting. When load is false the watch stays in this state until the caller's own load
    // installs the stage.
    watch_ = Watch::Waiting;
    data::beginWatch(play_.stage);
    // The stage flies with the recorded options from its first object on; the player's stay as kept.
    world_.preferences().overlayBool(effects::kScreenShakeKey, play_.screenShake);
    if (load && !world_.loadScene(play_.stage.stage)) {
        if (error) *error = "the stage '" + play_.stage.stage + "' could not be loaded";
        // Takes back what was set up above; otherwise the next ordinary play would still run under
        // the replay's stage data and shake option.
        data::endWatch();
        world_.preferences().clearOverlay(effects::kScreenShakeKey);
        watch_ = Watch::None;
        return false;
    }
    eng::logInfo("replay of " + play_.stage.stage + ": watching " + std::to_string(play_.frames) + " frames, recorded " +
                 describe(play_.result));
    return true;
}

void ReplayDeck::sceneInstalled(const std::string& scene) {
    if (recording_) finishRecording(ReplayResult::End::Left);
    if (watch_ == Watch::Playing || watch_ == Watch::Holding) endWatch(ReplayResult::End::Left);
    if (watch_ == Watch::Waiting) {
        if (scene == play_.stage.stage) {
            // startRecording() reseeds at this same point, so both runs draw the same random
            // numbers from here on.
            world_.random().seed(play_.seed);
            playFrame_ = 0;
            nextEvent_ = nextRun_ = nextScreen_ = 0;
            runLeft_ = 0;
            // Needs at least one screen entry; the format puts the first at frame 1.
            scaleX_ = static_cast<float>(play_.screens.front().width);
            scaleY_ = static_cast<float>(play_.screens.front().height);
            scaleSaid_ = false;
            // The stage's objects see the recorded screen from their creation on.
            if (ownsScreen_) {
                world_.screen().width = play_.screens.front().width;
                world_.screen().height = play_.screens.front().height;
            }
            stageWatch_.reset();
            watch_ = Watch::Playing;
            return;
        }
        // The watch is called off, but control goes on to the end, so if the other scene is itself
        // a stage its play is recorded.
        eng::logWarning("replay of " + play_.stage.stage + " not watched: '" + scene + "' was loaded instead");
        data::endWatch();
        world_.preferences().clearOverlay(effects::kScreenShakeKey);
        watch_ = Watch::None;
    }
    if (watch_ == Watch::None && data::stageNumberOf(scene)) startRecording(scene);
}

void ReplayDeck::startRecording(const std::string& scene) {
    // A seed of the run's own, drawn from the game's generator: --seed still decides everything.
    const std::uint64_t seed = world_.random().bits();
    // Restarting the generator from a single value means that value alone is enough to repeat the
    // run.
    world_.random().seed(seed);
    rec_.version = std::string(kGameVersion);
    // Only the name is known yet; poll() fills in planes, levels and progress on the first frame.
    rec_.stage = {};
    rec_.stage.stage = scene;
    rec_.seed = seed;
    rec_.screenShake = effects::screenShakeOn(world_);
    rec_.frames = 0;
    rec_.frameTimes.clear();
    rec_.events.clear();
    rec_.screens.clear();
    rec_.result = {};
    pendingTimed_ = false;
    stageWatch_.reset();
    totalAtStart_ = 0;
    recording_ = true;
}

// Recording does not resume within the same stage; the next scene install may start a new one.
// last_ keeps the previous replay.
void ReplayDeck::dropRecording(const std::string& why) {
    recording_ = false;
    stageWatch_.reset();
    eng::logWarning("this play of " + rec_.stage.stage + " is not kept as a replay: " + why);
}

void ReplayDeck::finishRecording(ReplayResult::End end) {
    recording_ = false;
    // A stage left before its first poll has nothing to replay, so nothing is kept and last_ stays
    // as it was.
    if (rec_.frames == 0) {
        stageWatch_.reset();
        return;
    }
    rec_.result = resultNow(end);
    stageWatch_.reset();
    // Kept even when the storage can't be written, so the latest play remains available in memory.
    // The shelf gets a copy of its own, which its thread can use while the deck goes on.
    last_ = rec_;
    eng::logInfo("replay of " + rec_.stage.stage + " recorded: " + std::to_string(rec_.frames) + " frames, " + describe(rec_.result));
    const eng::Storage::Access access = world_.storage().access();
    if (access == eng::Storage::Access::Ready) {
        shelf_.put(replayName(rec_.stage.stage), *last_);
    } else if (!refusalSaid_) {
        refusalSaid_ = true;
        eng::logWarning("replays are not written: the data folder is not this game's to write");
    }
}

// Serves recordings and watches alike, so that the two results can be compared field by field.
ReplayResult ReplayDeck::resultNow(ReplayResult::End end) const {
    ReplayResult r;
    r.end = end;
    const data::PlayerData* record = data::record();
    const EP_LV_MANAGER* levels = EP_LV_MANAGER::instance.get();
    if (end == ReplayResult::End::Left) {
        // No panel has paid out, so coins stay 0 and the score is the running count, cut to a
        // whole number: 1234.9 gives 1234. The finite test matters because converting NaN or
        // infinity to an integer is undefined.
        r.score = levels && std::isfinite(levels->COIN_SCORE) ? static_cast<std::int64_t>(levels->COIN_SCORE) : 0;
        return r;
    }
    // What this run added: a total of 5,000 at the start and 6,234 now give 1,234.
    r.score = record ? static_cast<std::int64_t>(record->TOTAL_SCORE) - totalAtStart_ : 0;
    r.coins = levels && std::isfinite(levels->COIN_SCORE) ? std::llround(levels->COIN_SCORE) : 0;
    if (end != ReplayResult::End::Cleared) return r;
    const MISSION_CLEAR* clear = stage::componentOf<MISSION_CLEAR>(const_cast<eng::World&>(world_), stage::kClearPanel);
    if (!clear) return r;
    const int n = clear->FINAL_ST_NUM;
    if (n < 1 || n > data::kStageSlots - 2) return r;  // no table rates it
    // A table too short for this stage gives 0 instead of being read past its end.
    auto entry = [n](const std::vector<int>& t) { return static_cast<std::size_t>(n) < t.size() ? t[static_cast<std::size_t>(n)] : 0; };
    r.stars[0] = true;
    r.stars[1] = clear->EE_COUNT <= 0 && clear->EE_COUNT_1 <= 0;
    r.stars[2] = clear->PE && clear->PE->PP_ENEGY == clear->PE->PP_FULL_ENEGY;
    // Either plane is enough: if the main plane's number equals its table entry, the star is
    // earned whatever wing plane was flown.
    r.stars[3] = levels && clear->PN &&
                 (entry(levels->CLEAR_PP_NUMBER) == clear->PN->PP_NUMBER || entry(levels->MINI_CLEAR_PP_NUMBER) == clear->PN->MINI_PP_NUMBER);
    return r;
}

void ReplayDeck::endWatch(ReplayResult::End endIfLeft) {
    // A watch played to its end or stopped with Escape already has its outcome from poll(), and
    // one still waiting has flown nothing, so only a watch cut short is judged here.
    if (watch_ == Watch::Playing && !outcome_) {
        outcome_ = Outcome{play_.result, resultNow(endIfLeft)};
        eng::logInfo("replay of " + play_.stage.stage + " left after " + std::to_string(playFrame_) + " of " + std::to_string(play_.frames) +
                     " frames: " + describe(outcome_->watched));
    }
    stageWatch_.reset();
    data::endWatch();
    world_.preferences().clearOverlay(effects::kScreenShakeKey);
    watch_ = Watch::None;
}

// Keeps a stage still under way, marked as Left. The file is written on the shelf's thread, so it
// may not exist yet on return; the shelf's destructor waits for it.
void ReplayDeck::finish() {
    if (recording_) finishRecording(ReplayResult::End::Left);
}

}  // namespace game
