#pragma once
// The games platform a desktop player gets: the saved-game slot is a file in a
// folder (inside the private storage directory unless a preference points it at
// another, such as one a file-sync tool mirrors between computers), the previous
// version is kept beside it as the last known good one, and leaderboard scores,
// achievements, events and named entries live in "platform.json" there.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/json_io.h"
#include "engine/storage.h"
#include "services/games_platform.h"

namespace services {

// Preference keys of the local platform.
inline constexpr const char* kPrefOffline = "PLATFORM_OFFLINE";      // 1: sign-in fails (play offline)
inline constexpr const char* kPrefNetwork = "PLATFORM_NETWORK";      // 0: no network reachable
inline constexpr const char* kPrefCloudDir = "PLATFORM_CLOUD_DIR";   // the slot's folder
inline constexpr const char* kPrefPlayer = "PLATFORM_PLAYER_NAME";

class LocalPlatform final : public GamesPlatform {
public:
    struct Settings {
        std::filesystem::path folder;
        bool signInAllowed = true;
        bool network = true;
        std::string playerName = "Player";
        // How long a write waits for another game's write to the folder before it fails.
        std::chrono::milliseconds lockWait{2000};
    };
    static constexpr std::size_t kMaxSlotBytes = 1u << 20;

    explicit LocalPlatform(Settings settings);
    ~LocalPlatform() override;

    void activate(const ClientConfig& config) override { config_ = config; }
    void authenticate(std::function<void(bool, std::string)> done) override;
    void signOut() override { signedIn_ = false; }
    bool signedIn() const override { return signedIn_; }
    LocalUser localUser() const override;
    bool networkReachable() const override { return settings_.network; }

    void openSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) override;
    void readSavedGame(const SavedGame& slot, std::function<void(Status, std::string)> done) override;
    void commitSavedGame(const SavedGame& slot, std::string bytes, std::function<void(Status, SavedGame)> done) override;

    void showAllLeaderboards() override;
    void showLeaderboard(const std::string& id) override;
    void reportScore(const std::string& id, std::int64_t score, Done done) override;
    void loadScores(const std::string& id, std::function<void(std::vector<Score>)> done) override;
    void loadCustomScores(const std::string& id, int rows, bool aroundPlayer, TimeSpan span,
                          std::function<void(bool, std::vector<Score>)> done) override;
    void showAchievements() override;
    void unlockAchievement(const std::string& id, Done done) override;
    void incrementAchievement(const std::string& id, int steps, Done done) override;
    void loadAchievements(std::function<void(bool, std::vector<Achievement>)> done) override;
    void incrementEvent(const std::string& id, int count) override;
    void loadEvent(const std::string& id, std::function<void(bool, EventCount)> done) override;
    void loadAllEvents(std::function<void(bool, std::vector<EventCount>)> done) override;

    void saveEntry(const std::string& name, std::string text, Done done) override;
    void loadEntry(const std::string& name, std::function<void(bool, std::string)> done) override;
    void deleteEntry(const std::string& name, Done done) override;

    const std::string& screen() const override { return screen_; }
    void pump(std::uint64_t frame) override;

    const std::filesystem::path& folder() const { return settings_.folder; }
    static std::string previousOf(const std::string& slot) { return slot + ".previous"; }

private:
    Status gate() const;  // offline or signed out, else success
    void later(std::function<void()> fn) { deliveries_.post(now(), 0, std::move(fn)); }
    void answer(Done done, bool ok);
    eng::Json& state();  // loaded on first use
    void saveState();
    std::vector<Score> scoresOf(const std::string& id, TimeSpan span);

    class Folder;  // the folder's reads and writes, on a thread of their own
    struct Outcome {
        Status status = Status::Success;
        std::string bytes, resolvedFrom;
        std::vector<std::string> warnings;  // logged on the frame thread, which owns the log
    };
    struct Pending {
        std::uint64_t job, callFrame;
        std::function<void(const Outcome&)> deliver;
        std::optional<Outcome> outcome;  // set once the folder's thread is done with it
    };
    // Runs `work` on the folder's thread; `deliver` gets its outcome in a later frame.
    void onFolder(std::function<Outcome()> work, bool writes, std::function<void(const Outcome&)> deliver);

    Settings settings_;
    ClientConfig config_;
    bool signedIn_ = false;
    std::unique_ptr<Folder> folder_;
    std::optional<eng::Json> state_;
    std::string screen_;
    Deliveries deliveries_;
    std::vector<Pending> pending_;
};

}  // namespace services
