#pragma once
// A games platform whose every answer is chosen by a test: the status of each
// operation, what the slot holds, how many frames a completion takes and whether
// it arrives twice. It records what the game asked of it.
#include <map>
#include <string>
#include <vector>

#include "services/games_platform.h"

namespace services {

class ScriptedPlatform final : public GamesPlatform {
public:
    enum class Outcome {
        Success,
        Failure,
        NotSignedIn,
        Offline,
        EmptySlot,      // reads: a new slot
        ForeignRecord,  // reads: a well-formed record of another game
        MalformedBytes, // reads: not JSON
        OversizeBytes,  // reads: far more than any record
    };
    struct Script {
        Outcome outcome = Outcome::Success;
        int delayFrames = 0;  // frames after the next one
        bool twice = false;   // the completion arrives twice
    };

    // ---- the script
    bool signInSucceeds = true;
    bool network = true;
    Script signIn, open, read, commit, report, other;
    std::string slot;  // what a successful read returns; a successful commit replaces it

    // ---- what the game asked
    int opens = 0, reads = 0;
    std::vector<std::string> commits;
    std::vector<std::pair<std::string, std::int64_t>> reports;
    std::vector<std::string> shown;  // "all leaderboards", "leaderboard ID", "achievements"
    std::map<std::string, int> achievementSteps, eventCounts;
    std::map<std::string, std::string> entries;

    void activate(const ClientConfig& config) override { config_ = config; }
    void authenticate(std::function<void(bool, std::string)> done) override;
    void signOut() override { signedIn_ = false; }
    bool signedIn() const override { return signedIn_; }
    LocalUser localUser() const override;
    bool networkReachable() const override { return network; }

    void openSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) override;
    void readSavedGame(const SavedGame& slot, std::function<void(Status, std::string)> done) override;
    void commitSavedGame(const SavedGame& slot, std::string bytes, std::function<void(Status, SavedGame)> done) override;

    void showAllLeaderboards() override { show("all leaderboards"); }
    void showLeaderboard(const std::string& id) override { show("leaderboard " + id); }
    void reportScore(const std::string& id, std::int64_t score, Done done) override;
    void loadScores(const std::string& id, std::function<void(std::vector<Score>)> done) override;
    void loadCustomScores(const std::string& id, int rows, bool aroundPlayer, TimeSpan span,
                          std::function<void(bool, std::vector<Score>)> done) override;
    void showAchievements() override { show("achievements"); }
    void unlockAchievement(const std::string& id, Done done) override;
    void incrementAchievement(const std::string& id, int steps, Done done) override;
    void loadAchievements(std::function<void(bool, std::vector<Achievement>)> done) override;
    void incrementEvent(const std::string& id, int count) override { eventCounts[id] += count; }
    void loadEvent(const std::string& id, std::function<void(bool, EventCount)> done) override;
    void loadAllEvents(std::function<void(bool, std::vector<EventCount>)> done) override;

    void saveEntry(const std::string& name, std::string text, Done done) override;
    void loadEntry(const std::string& name, std::function<void(bool, std::string)> done) override;
    void deleteEntry(const std::string& name, Done done) override;

    const std::string& screen() const override { return screen_; }
    void pump(std::uint64_t frame) override { deliveries_.pump(frame); }
    std::size_t pendingCompletions() const { return deliveries_.pending(); }

    static Status statusOf(Outcome o);
    static std::string bytesFor(Outcome o, const std::string& slot);  // what a read of that outcome returns

private:
    void later(const Script& s, std::function<void()> fn) { deliveries_.post(now(), s.delayFrames, std::move(fn), s.twice); }
    bool ok(const Script& s) const { return statusOf(s.outcome) == Status::Success; }
    void answer(const Script& s, Done done, bool good) {
        later(s, [done = std::move(done), good] {
            if (done) done(good);
        });
    }

    void show(std::string what) {
        shown.push_back(what);
        screen_ = std::move(what);
    }

    ClientConfig config_;
    bool signedIn_ = false;
    std::string screen_;
    Deliveries deliveries_;
};

}  // namespace services
