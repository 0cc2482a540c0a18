#pragma once
// The games-platform client as the game sees it: sign-in, the saved-game slot,
// leaderboards, achievements, events and named cloud entries. Every completion is
// delivered on the main thread by pump(), in a later frame than the call.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace services {

// Damaged: the slot opened, but what it holds cannot be read as a saved game (a half
// copy, not a plain file, too big); a commit replaces it.
enum class Status { Success, Failure, NotSignedIn, Offline, Damaged };

struct ClientConfig {
    bool savedGames = false;  // saved games enabled
    bool debugLog = false;
};

struct LocalUser {
    std::string name, id, state = "Offline";
    bool underage = false;
};

struct SavedGame {          // the slot's metadata as last opened
    std::string name;
    std::string resolvedFrom;  // the file the slot was read from (the last good version after a conflict)
    bool isOpen = false;
};

struct Score {
    int rank = 0;
    std::int64_t value = 0;
    std::string userId, date;
};

struct Achievement {
    std::string id;
    std::int64_t steps = 0;  // 0: locked; an unlock is 1, an incremental one counts its steps
};

struct EventCount {
    std::string name;
    std::int64_t count = 0;
};

enum class TimeSpan { Daily, Weekly, AllTime };

using Done = std::function<void(bool ok)>;

class GamesPlatform {
public:
    virtual ~GamesPlatform() = default;

    // ---- client
    virtual void activate(const ClientConfig& config) = 0;  // build, initialise and activate the client
    virtual void authenticate(std::function<void(bool ok, std::string error)> done) = 0;
    virtual void signOut() = 0;
    virtual bool signedIn() const = 0;
    virtual LocalUser localUser() const = 0;
    virtual bool networkReachable() const = 0;

    // ---- the saved-game slot (conflicts: keep the last known good version)
    virtual void openSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) = 0;
    virtual void readSavedGame(const SavedGame& slot, std::function<void(Status, std::string bytes)> done) = 0;
    // The metadata update sent with it is always empty (no description, image or play time).
    virtual void commitSavedGame(const SavedGame& slot, std::string bytes, std::function<void(Status, SavedGame)> done) = 0;

    // ---- leaderboards, achievements, events
    virtual void showAllLeaderboards() = 0;
    virtual void showLeaderboard(const std::string& id) = 0;
    virtual void reportScore(const std::string& id, std::int64_t score, Done done) = 0;
    virtual void loadScores(const std::string& id, std::function<void(std::vector<Score>)> done) = 0;
    virtual void loadCustomScores(const std::string& id, int rows, bool aroundPlayer, TimeSpan span,
                                  std::function<void(bool ok, std::vector<Score>)> done) = 0;
    virtual void showAchievements() = 0;
    virtual void unlockAchievement(const std::string& id, Done done) = 0;
    virtual void incrementAchievement(const std::string& id, int steps, Done done) = 0;
    // Every achievement the player has made progress on (the lobby's list shows the rest as locked).
    virtual void loadAchievements(std::function<void(bool ok, std::vector<Achievement>)> done) = 0;
    virtual void incrementEvent(const std::string& id, int count) = 0;
    virtual void loadEvent(const std::string& id, std::function<void(bool ok, EventCount)> done) = 0;
    virtual void loadAllEvents(std::function<void(bool ok, std::vector<EventCount>)> done) = 0;

    // ---- named cloud entries (the diagnostic panel's, apart from the slot)
    virtual void saveEntry(const std::string& name, std::string text, Done done) = 0;
    virtual void loadEntry(const std::string& name, std::function<void(bool ok, std::string text)> done) = 0;
    virtual void deleteEntry(const std::string& name, Done done) = 0;

    // What the platform's own screen shows (a leaderboard or the achievements), empty when closed.
    virtual const std::string& screen() const = 0;

    // Delivers the completions that are due; called once a frame with the frame number.
    virtual void pump(std::uint64_t frame) = 0;
    // The frame a call is made in, so no completion arrives in the frame of its call.
    void setClock(std::function<std::uint64_t()> clock) { clock_ = std::move(clock); }

protected:
    std::uint64_t now() const { return clock_ ? clock_() : 0; }

private:
    std::function<std::uint64_t()> clock_;
};

// Holds completions until their frame comes; shared by every implementation.
class Deliveries {
public:
    // Due `delay` frames after the frame after `callFrame`; a repeated one arrives twice.
    void post(std::uint64_t callFrame, int delay, std::function<void()> fn, bool twice = false);
    void pump(std::uint64_t frame);  // delivers what is due, oldest first; posts made meanwhile wait
    std::size_t pending() const { return queue_.size(); }

private:
    struct Entry {
        std::uint64_t due;
        std::function<void()> fn;
    };
    std::vector<Entry> queue_;
};

// A platform identifier or entry name: short, letters, digits and "_.-" only.
bool validId(const std::string& id);

}  // namespace services
