/*
 * Answers the game's platform requests from the scripts a test sets. Each method settles its
 * result at the moment of the call, changes the recorded state at once and queues only the
 * completion, which pump delivers in a later frame. Changing a script therefore leaves answers
 * already under way as they were, and a completion that arrives twice does not apply its change
 * twice. Neither the signed-in flag nor the network flag holds an operation back; its script alone
 * decides.
 */
#include "services/scripted_platform.h"

#include "data/player_data.h"

namespace services {

// The outcomes that spoil only the content, such as MalformedBytes, count as Success: the
// operation itself works and the bytes carry the trouble.
Status ScriptedPlatform::statusOf(Outcome o) {
    switch (o) {
        case Outcome::Failure: return Status::Failure;
        case Outcome::NotSignedIn: return Status::NotSignedIn;
        case Outcome::Offline: return Status::Offline;
        default: return Status::Success;
    }
}

std::string ScriptedPlatform::bytesFor(Outcome o, const std::string& slot) {
    switch (o) {
        case Outcome::Success: return slot;
        case Outcome::ForeignRecord: {
            data::PlayerData other = data::initialRecord();
            // One off the marker is enough to make the record foreign while it still parses as a
            // normal one.
            other.PHO = data::kRecordMarker + 1;
            other.coin = 99999;
            other.FINAL_NUM = 40;
            return data::recordToJson(other);
        }
        case Outcome::MalformedBytes: return "{\"coin\": 12, \"FINAL_NUM\": [[[";
        // Well-formed JSON of a little over 4 MiB (4 << 20 is 4,194,304 pad characters), so size
        // is the only thing wrong with it.
        case Outcome::OversizeBytes: return "{\"coin\": 1, \"pad\": \"" + std::string(4u << 20, 'x') + "\"}";
        default: return {};
    }
}

void ScriptedPlatform::authenticate(std::function<void(bool, std::string)> done) {
    // signInSucceeds decides here; of the signIn script only the delay and the repeat count. A
    // failed attempt leaves an earlier sign-in standing.
    const bool okNow = signInSucceeds;
    if (okNow) signedIn_ = true;
    later(signIn, [done, okNow] {
        if (done) done(okNow, okNow ? "" : "scripted sign-in failure");
    });
}

LocalUser ScriptedPlatform::localUser() const {
    if (!signedIn_) return {};
    return {"Tester", "local-1", "Online", false};
}

void ScriptedPlatform::openSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) {
    ++opens;
    const Status s = statusOf(open.outcome);
    later(open, [done, s, name] { done(s, SavedGame{name, name, s == Status::Success}); });
}

void ScriptedPlatform::readSavedGame(const SavedGame&, std::function<void(Status, std::string)> done) {
    ++reads;
    const Status s = statusOf(read.outcome);
    // Copied now, so a commit made while this read is under way does not change what it delivers.
    // There is one slot, whichever saved game is passed.
    const std::string bytes = bytesFor(read.outcome, slot);
    later(read, [done, s, bytes] { done(s, bytes); });
}

void ScriptedPlatform::commitSavedGame(const SavedGame& game, std::string bytes,
                                       std::function<void(Status, SavedGame)> done) {
    // Logged before the outcome is known, so refused commits are listed too; only a successful one
    // replaces the slot, and it does so before its completion arrives.
    commits.push_back(bytes);
    const Status s = statusOf(commit.outcome);
    if (s == Status::Success) slot = bytes;
    later(commit, [done, s, game] { done(s, game); });
}

void ScriptedPlatform::reportScore(const std::string& id, std::int64_t score, Done done) {
    reports.emplace_back(id, score);
    const bool good = ok(report);
    answer(report, done, good);
}

void ScriptedPlatform::loadScores(const std::string& id, std::function<void(std::vector<Score>)> done) {
    std::vector<Score> scores;
    // Rank follows the order of reporting, not the size: 50 and then 80 on one board come back as
    // ranks 1 and 2.
    int rank = 0;
    for (const auto& [board, value] : reports)
        if (board == id) scores.push_back({++rank, value, "local-1", "2026-01-01"});
    // This callback carries no status, so a failure looks like an empty board.
    if (!ok(other)) scores.clear();
    later(other, [done, scores] { done(scores); });
}

void ScriptedPlatform::loadCustomScores(const std::string& id, int rows, bool, TimeSpan,
                                        std::function<void(bool, std::vector<Score>)> done) {
    // Wraps the caller's callback so that loadScores queues the only completion. A negative row
    // count means no limit; with 5 scores and rows = 3 the first 3 remain.
    loadScores(id, [done, rows, good = ok(other)](std::vector<Score> s) {
        if (rows >= 0 && s.size() > static_cast<std::size_t>(rows)) s.resize(static_cast<std::size_t>(rows));
        done(good, s);
    });
}

void ScriptedPlatform::unlockAchievement(const std::string& id, Done done) {
    // Keeps progress already made: a new entry goes from 0 to 1, while one at 3 steps stays at 3.
    if (ok(other)) achievementSteps[id] = std::max(achievementSteps[id], 1);
    answer(other, done, ok(other));
}

void ScriptedPlatform::loadAchievements(std::function<void(bool, std::vector<Achievement>)> done) {
    std::vector<Achievement> all;
    if (ok(other))
        for (const auto& [id, steps] : achievementSteps) all.push_back({id, steps});
    const bool good = ok(other);
    later(other, [done, good, all] { done(good, all); });
}

void ScriptedPlatform::incrementAchievement(const std::string& id, int steps, Done done) {
    if (ok(other)) achievementSteps[id] += steps;
    answer(other, done, ok(other));
}

void ScriptedPlatform::loadEvent(const std::string& id, std::function<void(bool, EventCount)> done) {
    // Looked up with find because operator[] would add the unknown event to the counts, and
    // loadAllEvents would then list it.
    const auto it = eventCounts.find(id);
    EventCount e{id, it == eventCounts.end() ? 0 : it->second};
    later(other, [done, e, good = ok(other)] { done(good, e); });
}

void ScriptedPlatform::loadAllEvents(std::function<void(bool, std::vector<EventCount>)> done) {
    std::vector<EventCount> all;
    for (const auto& [id, n] : eventCounts) all.push_back({id, n});
    later(other, [done, all, good = ok(other)] { done(good, all); });
}

void ScriptedPlatform::saveEntry(const std::string& name, std::string text, Done done) {
    if (ok(other)) entries[name] = std::move(text);
    answer(other, done, ok(other));
}

void ScriptedPlatform::loadEntry(const std::string& name, std::function<void(bool, std::string)> done) {
    const auto it = entries.find(name);
    // A name that was never saved fails like a scripted failure, with empty text.
    const bool good = ok(other) && it != entries.end();
    later(other, [done, good, text = good ? it->second : std::string()] { done(good, text); });
}

void ScriptedPlatform::deleteEntry(const std::string& name, Done done) {
    // The script is tested first, so a scripted failure erases nothing. Deleting an absent name
    // answers false.
    const bool good = ok(other) && entries.erase(name) > 0;
    answer(other, done, good);
}

}  // namespace services
