#pragma once
// The games-platform manager, kept for the life of the process: holds the client,
// the sign-in flag and the cloud-save direction chosen by the settings buttons.
#include <memory>
#include <string>

#include "data/singleton.h"
#include "engine/engine.h"
#include "services/games_platform.h"

class GameManager : public eng::Component, public data::Singleton<GameManager> {
public:
    bool GP_Sign_ON = false;               // signed in to the games platform
    bool SAVE_ON = false;                  // the next cloud load is followed by an upload
    std::string leaderboard_num;           // id of the total-score leaderboard (a setting)
    std::string saveName = "mysave20";     // the saved-game slot

    static void describe(eng::TypeBuilder<GameManager>& t);

    void onCreate() override;

    // Starts a cloud download (and upload after it when SAVE_ON); nothing happens while signed out.
    void Load();
    // Reports a score to the total-score leaderboard when online and signed in; false when skipped.
    bool ReportTotalScore(std::int64_t score, std::function<void(bool ok)> done);

    services::GamesPlatform& client() { return *client_; }
    void setClient(std::shared_ptr<services::GamesPlatform> c);

private:
    std::shared_ptr<services::GamesPlatform> client_ = std::make_shared<services::NotSignedInPlatform>();
};
