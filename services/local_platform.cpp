#include "services/local_platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"
#include "engine/render.h"

namespace services {

namespace fs = std::filesystem;

namespace {
constexpr const char* kStateFile = "platform.json";
constexpr const char* kLockFile = ".lock";  // the name the folder's lock has always had
constexpr eng::JsonLimits kStateLimits{1u << 20, 8};
constexpr eng::JsonLimits kSlotLimits{LocalPlatform::kMaxSlotBytes, 64};

std::string osError(int err) { return std::strerror(err); }

struct FileRead {
    enum class Kind { Missing, Plain, Refused } kind = Kind::Missing;
    std::string bytes, why;  // why: for Refused
    bool directory = false;
};

// A whole file of the folder, never through a link (in a synced folder it could name any
// file the player can read) and never waiting on a pipe or a device: anything that is not
// a plain file of at most `limit` bytes is refused before a byte of it is read.
FileRead readPlainFile(const fs::path& p, std::size_t limit) {
    FileRead r;
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return r;
        r.kind = FileRead::Kind::Refused;
        r.why = err == ELOOP ? "a link" : osError(err);
        return r;
    }
    r.kind = FileRead::Kind::Refused;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.why = osError(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.directory = S_ISDIR(st.st_mode);
        r.why = r.directory ? "a directory" : "not a plain file";
    } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
        r.why = "larger than " + std::to_string(limit) + " bytes";
    } else {
        // Never more than one byte past the limit, in case the file grows while it is read.
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char chunk[16384];
        int err = 0;
        while (bytes.size() <= limit) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) err = errno;
            if (n <= 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        const std::size_t got = bytes.size();
        if (err != 0) {
            r.why = osError(err);
        } else if (got > limit) {
            r.why = "larger than " + std::to_string(limit) + " bytes";
        } else {
            r.bytes = std::move(bytes);
            r.kind = FileRead::Kind::Plain;
        }
    }
    ::close(fd);
    return r;
}

struct SlotFile {
    enum class Kind { Missing, Good, Bad } kind = Kind::Missing;
    std::string bytes, why;  // why: for Bad
    bool directory = false;
};

// A slot file the game can use. The game's slots hold JSON text, so a sync tool's half
// copy (readable, but cut short) never passes.
SlotFile readSlot(const fs::path& p) {
    FileRead f = readPlainFile(p, LocalPlatform::kMaxSlotBytes);
    SlotFile s;
    s.directory = f.directory;
    if (f.kind == FileRead::Kind::Missing) return s;
    s.kind = SlotFile::Kind::Bad;
    if (f.kind == FileRead::Kind::Refused) {
        s.why = std::move(f.why);
        return s;
    }
    std::string error;
    const std::optional<eng::Json> j = eng::parseJsonBounded(f.bytes, &error, kSlotLimits);
    if (!j || !j->is_object()) {
        s.why = j ? "not a JSON object" : "not whole JSON text: " + error;
        return s;
    }
    s.kind = SlotFile::Kind::Good;
    s.bytes = std::move(f.bytes);
    return s;
}

// Renames `name` to `aside`, or `aside`.1, .2, ..., whichever is free; never over anything kept.
std::optional<std::string> keepAside(const fs::path& dir, const std::string& name, const std::string& aside,
                                     std::string* why) {
    for (int i = 0; i < 1000; ++i) {
        const std::string candidate = i == 0 ? aside : aside + "." + std::to_string(i);
        struct stat st {};
        if (::lstat((dir / candidate).c_str(), &st) == 0) continue;
        if (errno != ENOENT) break;
        if (::rename((dir / name).c_str(), (dir / candidate).c_str()) == 0) return candidate;
        *why = "cannot keep '" + (dir / name).string() + "' aside: " + osError(errno);
        return std::nullopt;
    }
    *why = "no free name to keep '" + (dir / name).string() + "' aside";
    return std::nullopt;
}

// The date is taken in UTC, the same basis daysBetween() uses, so a daily score expires at UTC
// midnight and not at the player's own.
std::string today() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// Days between two "YYYY-MM-DD" dates; a large number when either does not read.
long daysBetween(const std::string& a, const std::string& b) {
    auto days = [](const std::string& d) -> std::optional<long> {
        std::tm tm{};
        // strptime stops at the end of its format and ignores what follows, so the length check is
        // what turns away a date with a time attached.
        if (d.size() != 10 || !strptime(d.c_str(), "%Y-%m-%d", &tm)) return std::nullopt;
        // timegm reads the fields as UTC, with no clock changes, so each date is a whole multiple
        // of 86400 seconds: "2024-02-28" and "2024-03-01" come out 2 days apart.
        return static_cast<long>(timegm(&tm) / 86400);
    };
    const auto da = days(a), db = days(b);
    return da && db ? std::labs(*da - *db) : 1L << 30;
}

// The part of the state under `key` as an object, replaced when it is not one.
eng::Json& section(eng::Json& state, const char* key) {
    // operator[] adds a missing key as null, so a missing part and one of the wrong type are both
    // turned into an empty object. Callers get a reference into the state itself; what they change
    // there reaches the disk only through saveState().
    eng::Json& s = state[key];
    if (!s.is_object()) s = eng::Json::object();
    return s;
}

// A value of another type counts as 0, and as empty text in textOf(), so an edited state file does
// not make these reads throw.
std::int64_t intOf(const eng::Json& j) { return j.is_number_integer() ? j.get<std::int64_t>() : 0; }
std::string textOf(const eng::Json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }
}  // namespace

// One thread that does the folder's reads and writes in the order they were asked
// for. A write takes the folder's lock for as long as it runs and no longer, so two
// games sharing the folder take turns; a read needs no lock, as every write is a rename.
class LocalPlatform::Folder {
public:
    Folder(fs::path dir, std::chrono::milliseconds lockWait) : dir_(std::move(dir)), lockWait_(lockWait) {
#ifndef SKY_NO_THREADS
        thread_ = std::thread([this] { run(); });
#endif
    }
    ~Folder() {  // finishes every queued job: a write asked for is never dropped
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // A job with a `key` replaces a queued one of the same key that has not started
    // (whole-file rewrites, whose completions nobody waits for).
    std::uint64_t post(std::function<Outcome()> work, bool writes, const std::string& key = {}) {
        std::uint64_t id;
        {
            std::lock_guard lock(m_);
            if (!key.empty())
                std::erase_if(queue_, [&](const Job& j) { return j.key == key; });
            id = next_++;
            queue_.push_back({id, writes, key, std::move(work)});
        }
#ifdef SKY_NO_THREADS
        // Without threads (the browser) the job runs now; its outcome is taken as a finished one.
        stop_ = true;
        run();
        stop_ = false;
#endif
        wake_.notify_one();
        return id;
    }

    std::vector<std::pair<std::uint64_t, Outcome>> takeFinished() {
        std::lock_guard lock(m_);
        return std::exchange(finished_, {});
    }

private:
    struct Job {
        std::uint64_t id;
        bool writes;
        std::string key;
        std::function<Outcome()> work;
    };

    void run() {
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            Outcome o = job.writes ? underLock(job) : job.work();
            lock.lock();
            finished_.emplace_back(job.id, std::move(o));
        }
    }

    Outcome underLock(const Job& job) {
        Outcome o;
        auto fail = [&](std::string why) {
            o.status = Status::Failure;
            o.warnings.push_back(std::move(why));
            return o;
        };
        std::error_code ec;
        fs::create_directories(dir_, ec);
        const fs::path lockPath = dir_ / kLockFile;
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return fail("cannot lock the cloud folder '" + dir_.string() + "': " + osError(errno));
        const auto until = std::chrono::steady_clock::now() + lockWait_;
        int err = 0;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) break;
            err = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (err != 0) {
            ::close(fd);
            return fail(err == EWOULDBLOCK
                            ? "another game kept the cloud folder '" + dir_.string() + "' busy; nothing written"
                            : "cannot lock the cloud folder '" + dir_.string() + "': " + osError(err));
        }
        if (!swept_) {
            // Holding the lock, no other game is writing here: temporaries left are from a crash.
            for (auto it = fs::directory_iterator(dir_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
                if (eng::isTemporaryName(it->path().filename().string()) && it->is_regular_file(ec)) fs::remove(it->path(), ec);
            swept_ = true;
        }
        o = job.work();
        ::close(fd);  // drops the lock
        return o;
    }

    const fs::path dir_;
    const std::chrono::milliseconds lockWait_;
    bool swept_ = false;  // the folder thread's own
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::pair<std::uint64_t, Outcome>> finished_;
    std::uint64_t next_ = 1;
    bool stop_ = false;
    std::thread thread_;
};

LocalPlatform::LocalPlatform(Settings settings)
    : settings_(std::move(settings)), folder_(std::make_unique<Folder>(settings_.folder, settings_.lockWait)) {}

LocalPlatform::~LocalPlatform() = default;  // the folder finishes its queued writes

// The network is tested first, so a player who is both offline and signed out is told Offline.
Status LocalPlatform::gate() const {
    if (!settings_.network) return Status::Offline;
    if (!signedIn_) return Status::NotSignedIn;
    return Status::Success;
}

// An empty callback is accepted: the test is made on delivery, and the work asked for has been
// done either way.
void LocalPlatform::answer(Done done, bool ok) {
    later([done, ok] {
        if (done) done(ok);
    });
}

void LocalPlatform::authenticate(std::function<void(bool, std::string)> done) {
    const bool ok = settings_.signInAllowed;
    // The signed-in state changes at once, before the callback is delivered, and a refused sign-in
    // also ends an earlier one. The network setting is not looked at here; gate() applies it to
    // the calls that follow.
    signedIn_ = ok;
    later([done, ok] {
        if (done) done(ok, ok ? "" : "signed out: the preferences say to play offline");
    });
}

LocalUser LocalPlatform::localUser() const {
    if (!signedIn_) return {};
    return {settings_.playerName, "local", "Online", false};
}

void LocalPlatform::onFolder(std::function<Outcome()> work, bool writes, std::function<void(const Outcome&)> deliver) {
    pending_.push_back({folder_->post(std::move(work), writes), now(), std::move(deliver), std::nullopt});
}

// A slot that cannot be used (a sync tool's half copy, a crash between the two writes of
// a commit, anything that is not a plain file) resolves to the version kept beside it:
// the last known good one. With none, the slot still opens, and reads as damaged.
void LocalPlatform::openSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) {
    Status s = gate();
    if (s == Status::Success && !validId(name)) s = Status::Failure;
    if (s != Status::Success) {
        later([done, s, name] { done(s, SavedGame{name, name, false}); });
        return;
    }
    auto work = [dir = settings_.folder, name] {
        Outcome o;
        o.resolvedFrom = name;
        const SlotFile current = readSlot(dir / name);
        if (current.kind == SlotFile::Kind::Good) return o;
        const SlotFile previous = readSlot(dir / previousOf(name));
        if (previous.kind == SlotFile::Kind::Good) {
            if (current.kind == SlotFile::Kind::Bad)
                o.warnings.push_back("saved game '" + name + "' unreadable (" + current.why +
                                     "); keeping the last known good version");
            o.resolvedFrom = previousOf(name);
        } else if (current.kind == SlotFile::Kind::Missing) {
            o.resolvedFrom.clear();  // a new, empty slot
        } else {
            o.warnings.push_back("saved game '" + name + "' unreadable (" + current.why +
                                 ") and no good version kept; an upload replaces it");
        }
        return o;
    };
    onFolder(work, false, [done, name](const Outcome& o) { done(o.status, SavedGame{name, o.resolvedFrom, true}); });
}

void LocalPlatform::readSavedGame(const SavedGame& slot, std::function<void(Status, std::string)> done) {
    Status s = gate();
    // Only the slot's own two files: the metadata is the caller's, and could name any path.
    const bool ours = validId(slot.name) && (slot.resolvedFrom.empty() || slot.resolvedFrom == slot.name ||
                                             slot.resolvedFrom == previousOf(slot.name));
    if (s == Status::Success && (!slot.isOpen || !ours)) s = Status::Failure;
    if (s != Status::Success || slot.resolvedFrom.empty()) {
        later([done, s] { done(s, std::string()); });
        return;
    }
    auto work = [path = settings_.folder / slot.resolvedFrom, file = slot.resolvedFrom] {
        Outcome o;
        SlotFile f = readSlot(path);
        if (f.kind == SlotFile::Kind::Good) {
            o.bytes = std::move(f.bytes);
        } else {
            o.status = Status::Damaged;
            o.warnings.push_back("saved game '" + file + "' " +
                                 (f.kind == SlotFile::Kind::Missing ? "is gone" : "unreadable (" + f.why + ")"));
        }
        return o;
    };
    onFolder(work, false, [done](const Outcome& o) { done(o.status, o.bytes); });
}

void LocalPlatform::commitSavedGame(const SavedGame& slot, std::string bytes,
                                    std::function<void(Status, SavedGame)> done) {
    Status s = gate();
    if (s == Status::Success && (!slot.isOpen || !validId(slot.name) || bytes.size() > kMaxSlotBytes)) s = Status::Failure;
    if (s != Status::Success) {
        later([done, s, slot] { done(s, slot); });
        return;
    }
    // Under the folder's lock, so another game's commit cannot come between the two writes.
    auto work = [dir = settings_.folder, name = slot.name, bytes = std::move(bytes)] {
        Outcome o;
        auto fail = [&](std::string why) {
            o.status = Status::Failure;
            o.warnings.push_back("saved game '" + name + "' not committed: " + why);
            return o;
        };
        std::string why;
        const SlotFile current = readSlot(dir / name);
        if (current.kind == SlotFile::Kind::Good) {
            // The version being replaced becomes the last known good one, written first.
            if (!eng::writeFileDurably(dir / previousOf(name), current.bytes, &why)) return fail(why);
        } else if (current.kind == SlotFile::Kind::Bad) {
            // Never over the last known good version: it may be the only copy of the player's progress.
            o.warnings.push_back("saved game '" + name + "' (" + current.why +
                                 ") is replaced, and never kept as the last known good version");
            if (current.directory) {
                const std::optional<std::string> aside = keepAside(dir, name, name + ".unreadable", &why);
                if (!aside) return fail(why);
                o.warnings.push_back("the directory in its place is kept as '" + *aside + "'");
            }
        }
        if (!eng::writeFileDurably(dir / name, bytes, &why)) return fail(why);
        // Read back to be sure it is stored.
        const FileRead back = readPlainFile(dir / name, kMaxSlotBytes);
        if (back.kind != FileRead::Kind::Plain || back.bytes != bytes) return fail("it does not read back as written");
        return o;
    };
    onFolder(work, true, [done, stored = SavedGame{slot.name, slot.name, true}](const Outcome& o) {
        if (done) done(o.status, stored);
    });
}

void LocalPlatform::pump(std::uint64_t frame) {
    for (auto& [job, outcome] : folder_->takeFinished()) {
        for (const std::string& w : outcome.warnings) eng::logWarning(w);
        for (Pending& p : pending_)
            if (p.job == job) p.outcome = std::move(outcome);
    }
    // A completion may call the platform again; what it asks for waits for a later pump.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->outcome && frame > it->callFrame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) p.deliver(*p.outcome);
    deliveries_.pump(frame);
}

eng::Json& LocalPlatform::state() {
    if (state_) return *state_;
    state_ = eng::Json::object();
    const FileRead file = readPlainFile(settings_.folder / kStateFile, kStateLimits.maxBytes);
    if (file.kind == FileRead::Kind::Missing) return *state_;
    std::string error = file.why;
    std::optional<eng::Json> j;
    if (file.kind == FileRead::Kind::Plain) j = eng::parseJsonBounded(file.bytes, &error, kStateLimits);
    if (j && j->is_object()) {
        state_ = std::move(*j);
    } else {
        if (j) error = "not an object";
        eng::logWarning(std::string(kStateFile) + " unreadable (" + error + "); kept aside, starting afresh");
        folder_->post(
            [dir = settings_.folder] {
                Outcome o;
                std::string why;
                if (!keepAside(dir, kStateFile, std::string(kStateFile) + ".unreadable", &why)) {
                    o.status = Status::Failure;
                    o.warnings.push_back(why);
                }
                return o;
            },
            true);
    }
    return *state_;
}

void LocalPlatform::saveState() {
    folder_->post(
        [path = settings_.folder / kStateFile, text = state().dump(1)] {
            Outcome o;
            std::string why;
            if (!eng::writeFileDurably(path, text, &why)) {
                o.status = Status::Failure;
                o.warnings.push_back(std::string(kStateFile) + " not written: " + why);
            }
            return o;
        },
        true, kStateFile);
}

std::vector<Score> LocalPlatform::scoresOf(const std::string& id, TimeSpan span) {
    std::vector<Score> out;
    const eng::Json& boards = section(state(), "scores");
    const auto it = boards.find(id);
    if (it == boards.end() || !it->is_object()) return out;
    const std::string date = textOf(it->value("date", eng::Json()));
    const long age = daysBetween(date, today());
    // A best set on the 1st has age 6 on the 7th and is still weekly; on the 8th it has age 7 and
    // drops out. A missing or unreadable date gives the huge age from daysBetween(), so such a
    // score shows only for all time.
    if ((span == TimeSpan::Daily && age > 0) || (span == TimeSpan::Weekly && age > 6)) return out;
    out.push_back({1, intOf(it->value("value", eng::Json())), "local", date});
    return out;
}

void LocalPlatform::reportScore(const std::string& id, std::int64_t score, Done done) {
    const bool ok = gate() == Status::Success && validId(id);
    if (ok) {
        eng::Json& board = section(section(state(), "scores"), id.c_str());
        // A leaderboard keeps the player's best.
        if (!board.contains("value") || intOf(board["value"]) < score) {
            board["value"] = score;
            board["date"] = today();
            saveState();
        }
    }
    answer(std::move(done), ok);
}

void LocalPlatform::loadScores(const std::string& id, std::function<void(std::vector<Score>)> done) {
    std::vector<Score> scores;
    // This callback carries no status: a refused call and a board without a score both deliver an
    // empty list.
    if (gate() == Status::Success && validId(id)) scores = scoresOf(id, TimeSpan::AllTime);
    later([done, scores] { done(scores); });
}

void LocalPlatform::loadCustomScores(const std::string& id, int rows, bool, TimeSpan span,
                                     std::function<void(bool, std::vector<Score>)> done) {
    const bool ok = gate() == Status::Success && validId(id) && rows > 0;
    std::vector<Score> scores;
    if (ok) scores = scoresOf(id, span);  // one player: centred on them is all there is
    // A negative row count makes ok false and leaves the list empty, so the resize is not reached
    // with it; the max keeps the cast from turning -1 into a huge size.
    if (scores.size() > static_cast<std::size_t>(std::max(rows, 0))) scores.resize(static_cast<std::size_t>(rows));
    later([done, ok, scores] { done(ok, scores); });
}

void LocalPlatform::showAllLeaderboards() {
    std::string text = "LEADERBOARDS";
    for (const auto& [id, board] : section(state(), "scores").items()) {
        if (!board.is_object()) {  // a damaged entry, mended by the next report to that board
            eng::logWarning(std::string(kStateFile) + ": leaderboard '" + id + "' is not an entry; not shown");
            continue;
        }
        text += "\n" + id + "  " + eng::formatN0(static_cast<double>(intOf(board.value("value", eng::Json()))));
    }
    screen_ = text;
}

void LocalPlatform::showLeaderboard(const std::string& id) {
    std::string text = "LEADERBOARD ";
    text += id;
    for (const Score& s : scoresOf(id, TimeSpan::AllTime)) {
        text += '\n';
        text += std::to_string(s.rank);
        text += ". ";
        text += settings_.playerName;
        text += "  ";
        text += eng::formatN0(static_cast<double>(s.value));
    }
    screen_ = text;
}

void LocalPlatform::showAchievements() {
    std::string text = "ACHIEVEMENTS";
    // One step is enough to count as unlocked: a stored 3 reads "unlocked (3)" and a stored 0
    // "locked (0)".
    for (const auto& [id, steps] : section(state(), "achievements").items())
        text += "\n" + id + "  " + (intOf(steps) > 0 ? "unlocked" : "locked") + " (" + std::to_string(intOf(steps)) + ")";
    screen_ = text;
}

void LocalPlatform::unlockAchievement(const std::string& id, Done done) {
    const bool ok = gate() == Status::Success && validId(id);
    if (ok) {
        eng::Json& a = section(state(), "achievements");
        // Only a count below 1 is raised, so unlocking does not cut 3 earned steps back to 1, and
        // a repeated unlock writes nothing.
        if (intOf(a[id]) < 1) {
            a[id] = 1;
            saveState();
        }
    }
    answer(std::move(done), ok);
}

void LocalPlatform::incrementAchievement(const std::string& id, int steps, Done done) {
    const bool ok = gate() == Status::Success && validId(id) && steps > 0;
    if (ok) {
        eng::Json& a = section(state(), "achievements");
        // The sum is made in 64 bits and held at 2^40, so from a stored count within that cap
        // adding an int cannot overflow.
        a[id] = std::min<std::int64_t>(intOf(a[id]) + steps, std::int64_t{1} << 40);
        saveState();
    }
    answer(std::move(done), ok);
}

void LocalPlatform::loadAchievements(std::function<void(bool, std::vector<Achievement>)> done) {
    const bool ok = gate() == Status::Success;
    std::vector<Achievement> all;
    if (ok)
        for (const auto& [id, steps] : section(state(), "achievements").items()) all.push_back({id, intOf(steps)});
    later([done, ok, all] { done(ok, all); });
}

void LocalPlatform::incrementEvent(const std::string& id, int count) {
    // There is no callback to tell of a refusal, so a bad id, a count of zero or less, or a closed
    // gate simply drops the event.
    if (gate() != Status::Success || !validId(id) || count <= 0) return;
    eng::Json& e = section(state(), "events");
    e[id] = std::min<std::int64_t>(intOf(e[id]) + count, std::int64_t{1} << 40);
    saveState();
}

void LocalPlatform::loadEvent(const std::string& id, std::function<void(bool, EventCount)> done) {
    const bool ok = gate() == Status::Success && validId(id);
    EventCount e{id, 0};
    if (ok) {
        const eng::Json& events = section(state(), "events");
        // An event that was never counted is not an error: it answers true with a count of 0.
        if (auto it = events.find(id); it != events.end()) e.count = intOf(*it);
    }
    later([done, ok, e] { done(ok, e); });
}

void LocalPlatform::loadAllEvents(std::function<void(bool, std::vector<EventCount>)> done) {
    const bool ok = gate() == Status::Success;
    std::vector<EventCount> all;
    if (ok)
        for (const auto& [id, n] : section(state(), "events").items()) all.push_back({id, intOf(n)});
    later([done, ok, all] { done(ok, all); });
}

void LocalPlatform::saveEntry(const std::string& name, std::string text, Done done) {
    // One entry may take up to a quarter of kMaxSlotBytes, 262144 bytes, as the entries share the
    // state file with everything else.
    const bool ok = gate() == Status::Success && validId(name) && text.size() <= kMaxSlotBytes / 4;
    if (ok) {
        section(state(), "entries")[name] = std::move(text);
        saveState();
    }
    answer(std::move(done), ok);
}

void LocalPlatform::loadEntry(const std::string& name, std::function<void(bool, std::string)> done) {
    bool ok = gate() == Status::Success && validId(name);
    std::string text;
    if (ok) {
        const eng::Json& entries = section(state(), "entries");
        const auto it = entries.find(name);
        // Unlike an event, a missing entry answers false, so callers can tell it from an entry
        // stored as empty text.
        ok = it != entries.end() && it->is_string();
        if (ok) text = it->get<std::string>();
    }
    later([done, ok, text] { done(ok, text); });
}

void LocalPlatform::deleteEntry(const std::string& name, Done done) {
    bool ok = gate() == Status::Success && validId(name);
    if (ok) {
        // erase() returns how many keys it removed, so deleting an unknown entry answers false and
        // skips the write.
        ok = section(state(), "entries").erase(name) > 0;
        if (ok) saveState();
    }
    answer(std::move(done), ok);
}

}  // namespace services
