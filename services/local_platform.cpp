/*
 * Keeps a player's saved games, scores, achievements, events and named entries on the local disk.
 * Saved games are separate files read and written through folderStore_; the rest is one JSON
 * object that state() loads on first use and saveState() writes back whole. Work is done inside
 * the call, but callbacks are queued by later() and run from pump(), so the owner has to keep
 * pumping with advancing frames. A commit takes another path: it waits in commits_ until its
 * queued writes have ended and the file has been read back.
 */
#include "services/local_platform.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/log.h"
#include "engine/render.h"

namespace services {

namespace fs = std::filesystem;

namespace {
constexpr const char* kStateFile = "platform.json";
// Bounds that state() hands to the parser; a state file refused under them is moved aside rather
// than used.
constexpr eng::JsonLimits kStateLimits{1u << 20, 8};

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

// folderStore_ is built from settings_.folder, not from the parameter, which has been moved from
// by then. This relies on settings_ being declared before folderStore_ in the class.
LocalPlatform::LocalPlatform(Settings settings) : settings_(std::move(settings)), folderStore_(settings_.folder) {}

LocalPlatform::~LocalPlatform() = default;  // the folder's store finishes its queued writes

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

std::optional<std::string> LocalPlatform::readSlotFile(const std::string& file) {
    std::error_code ec;
    // The size is checked before reading, so a file over kMaxSlotBytes is not loaded into memory.
    // Missing, oversized and unreadable files all give nullopt, which is why openSavedGame() asks
    // separately whether the file exists.
    const auto size = fs::file_size(settings_.folder / file, ec);
    if (ec || size > kMaxSlotBytes) return std::nullopt;
    return folderStore_.readText(file);
}

// A slot whose file cannot be read (a sync tool's half copy, a crash between the two
// writes of a commit) resolves to the version kept beside it: the last known good one.
void LocalPlatform::openSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) {
    Status s = gate();
    SavedGame slot{name, name, false};
    // The name is checked before it is joined to the folder path, and only after gate() passes, so
    // Offline or NotSignedIn is reported ahead of a bad name.
    if (s == Status::Success && !validId(name)) s = Status::Failure;
    if (s == Status::Success) {
        std::error_code ec;
        const bool present = fs::exists(settings_.folder / name, ec);
        // resolvedFrom names the file readSavedGame() will read. For "slot1" it stays "slot1" when
        // that file reads, becomes "slot1.previous" when only the kept version does, and is
        // emptied when neither file exists.
        if (present && readSlotFile(name)) {
            slot.isOpen = true;
        } else if (readSlotFile(previousOf(name))) {
            if (present) eng::logWarning("saved game '" + name + "' unreadable; keeping the last known good version");
            slot.resolvedFrom = previousOf(name);
            slot.isOpen = true;
        } else if (!present) {
            slot.resolvedFrom.clear();  // a new, empty slot
            slot.isOpen = true;
        } else {
            // This is reported as a failure and not as a new slot, because an empty slot would
            // tell the game that there is nothing to lose by committing over it.
            eng::logWarning("saved game '" + name + "' unreadable and no good version kept");
            s = Status::Failure;
        }
    }
    later([done, s, slot] { done(s, slot); });
}

void LocalPlatform::readSavedGame(const SavedGame& slot, std::function<void(Status, std::string)> done) {
    Status s = gate();
    std::string bytes;
    if (s == Status::Success && !slot.isOpen) s = Status::Failure;
    // An open slot with an empty resolvedFrom is a new one: it succeeds with empty bytes and no
    // file is touched.
    if (s == Status::Success && !slot.resolvedFrom.empty()) {
        std::optional<std::string> text = readSlotFile(slot.resolvedFrom);
        if (text) bytes = std::move(*text);
        else s = Status::Failure;
    }
    later([done, s, bytes] { done(s, bytes); });
}

// Queues two writes and leaves the answer to pump(). Only a slot that was opened is accepted, so
// openSavedGame() has to come first.
void LocalPlatform::commitSavedGame(const SavedGame& slot, std::string bytes,
                                    std::function<void(Status, SavedGame)> done) {
    Status s = gate();
    if (s == Status::Success && (!slot.isOpen || !validId(slot.name) || bytes.size() > kMaxSlotBytes)) s = Status::Failure;
    if (s == Status::Success) {
        // The version being replaced becomes the last known good one, written first.
        if (std::optional<std::string> old = readSlotFile(slot.name))
            if (!folderStore_.writeTextLater(previousOf(slot.name), std::move(*old))) s = Status::Failure;
        // If the current file could not be read, the kept version was left as it was, so a damaged
        // slot does not replace the last good one. The bytes are copied here because pump()
        // compares them with the file later.
        if (s == Status::Success && !folderStore_.writeTextLater(slot.name, bytes)) s = Status::Failure;
    }
    if (s != Status::Success) {
        later([done, s, slot] { done(s, slot); });
        return;
    }
    // The slot handed back resolves to its own name, so a read through it gets the new file even
    // when the commit began from the kept version.
    SavedGame stored{slot.name, slot.name, true};
    commits_.push_back({slot.name, std::move(bytes), stored, now(), std::move(done)});
}

void LocalPlatform::pump(std::uint64_t frame) {
    // A commit is answered once its write is done, read back to be sure it is stored.
    for (auto it = commits_.begin(); it != commits_.end();) {
        // A commit made in frame 10 is answered in frame 11 at the earliest, and then only when
        // neither the slot nor its kept version is still being written.
        if (frame <= it->callFrame || folderStore_.writing(it->file) || folderStore_.writing(previousOf(it->file))) {
            ++it;
            continue;
        }
        PendingCommit c = std::move(*it);
        it = commits_.erase(it);
        const std::optional<std::string> back = readSlotFile(c.file);
        // Success means that the file now holds exactly the committed bytes; a write that failed,
        // or a file changed since, gives Failure.
        const Status s = back && *back == c.bytes ? Status::Success : Status::Failure;
        if (c.done) c.done(s, c.slot);
    }
    deliveries_.pump(frame);
}

eng::Json& LocalPlatform::state() {
    if (state_) return *state_;
    // Starting from an empty object covers the first run, when there is no file to read. Once
    // loaded, the copy in memory is the one used, and later changes to the file on disk are not
    // seen.
    state_ = eng::Json::object();
    if (std::optional<std::string> text = folderStore_.readText(kStateFile)) {
        std::string error;
        std::optional<eng::Json> j = eng::parseJsonBounded(*text, &error, kStateLimits);
        if (j && j->is_object()) {
            state_ = std::move(*j);
        } else {
            eng::logWarning(std::string(kStateFile) + " unreadable (" + error + "); kept aside, starting afresh");
            // The file has to be moved away, since the next saveState() writes to the same name
            // and would replace it. JSON that parses but is not an object ends here too.
            folderStore_.moveAside(kStateFile, std::string(kStateFile) + ".unreadable");
        }
    }
    return *state_;
}

void LocalPlatform::saveState() {
    // A write that cannot be queued is only logged. The true given to callers of reportScore(),
    // saveEntry() and the like means the change was accepted in memory, not that it is on disk.
    if (!folderStore_.writeTextLater(kStateFile, state().dump(1)))
        eng::logWarning(std::string(kStateFile) + " not written");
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

// The show methods do not ask gate(), so they work offline and signed out. They only build text
// for screen().
void LocalPlatform::showAllLeaderboards() {
    std::string text = "LEADERBOARDS";
    for (const auto& [id, board] : section(state(), "scores").items())
        text += "\n" + id + "  " + eng::formatN0(static_cast<double>(intOf(board.value("value", eng::Json()))));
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
