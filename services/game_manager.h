#pragma once
// The games-platform manager, kept for the life of the process: signs the player
// in at start, mirrors the save record to the saved-game slot "mysave20" when the
// settings buttons ask, and shows what happens on its status line.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/player_data.h"
#include "data/singleton.h"
#include "engine/engine.h"
#include "services/games_platform.h"

namespace services {
// The platform identifiers, read from the settings file and the preferences.
struct PlatformIds {
    std::string leaderboard_num, achievement_one, achievement_two, achievement_three, event_event;
    std::string leaderboard_stage;  // each stage's board is this followed by its number ("_hard" after a hard one's)
};
inline constexpr std::size_t kMaxCloudBytes = 64u << 10;  // a record is a few kilobytes
inline const char* boolText(bool b) { return b ? "True" : "False"; }
// The cloud slot's bytes as a record: bounded, marked as a record and range-checked like
// the local file; nullopt with the reason otherwise. Whose record it is (the marker's
// value) is for the caller to judge.
std::optional<data::PlayerData> cloudRecordFromBytes(std::string_view bytes, std::string* error);
}  // namespace services

class GameManager : public eng::Component, public data::Singleton<GameManager> {
public:
    eng::Ref<eng::TextLabel> Status_Display;  // the status line
    bool SAVE_ON = false;                     // the next completed download is followed by an upload
    bool GP_Sign_ON = false;                  // signed in
    services::SavedGame myGame;               // the slot as last opened
    std::string myData_Binary;                // the bytes of the last upload
    std::string saveName = "mysave20";

    static void describe(eng::TypeBuilder<GameManager>& t);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void GooglePlay_SignIn();
    void Save();
    void Load();
    void PlayLogout();
    eng::Sequence Hide();

    // Reports a score to the total-score leaderboard when online and signed in; false when skipped.
    bool ReportTotalScore(std::int64_t score, std::function<void(bool ok)> done);

    services::GamesPlatform& client() { return *client_; }
    std::shared_ptr<services::GamesPlatform> clientPtr() const { return client_; }
    void setClient(std::shared_ptr<services::GamesPlatform> c);
    const services::PlatformIds& ids() const { return ids_; }
    const std::string& statusText() const;

private:
    void status(const std::string& text);
    void onSlotRead(services::Status s, const std::string& bytes);
    void failurePath();
    bool cloudReachable() const { return GP_Sign_ON && client_->networkReachable(); }

    std::shared_ptr<services::GamesPlatform> client_;
    services::PlatformIds ids_;
    data::PlayerData backup_;  // the record as it was before the download, restored exactly on failure
};

namespace services {
// The platform a desktop player gets, from the preferences; see local_platform.h.
std::shared_ptr<GamesPlatform> makeDefaultPlatform(eng::World& world);
// Identifiers from assets/games_platform.json, each overridable by a preference of the same name.
PlatformIds readPlatformIds(eng::World& world);
}  // namespace services
