#include "services/game_manager.h"

void GameManager::describe(eng::TypeBuilder<GameManager>& t) {
    t.field("GP_Sign_ON", &GameManager::GP_Sign_ON)
        .field("SAVE_ON", &GameManager::SAVE_ON)
        .field("leaderboard_num", &GameManager::leaderboard_num)
        .field("saveName", &GameManager::saveName);
    t.call("Load", &GameManager::Load);
}

void GameManager::onCreate() {
    if (!claimInstance(*this)) return;
    object().keepAcrossLoads();
    GP_Sign_ON = client_->signedIn();
}

void GameManager::setClient(std::shared_ptr<services::GamesPlatform> c) {
    if (!c) c = std::make_shared<services::NotSignedInPlatform>();
    client_ = std::move(c);
    GP_Sign_ON = client_->signedIn();
}

void GameManager::Load() {
    GP_Sign_ON = client_->signedIn();
    if (!GP_Sign_ON || !client_->networkReachable()) {
        eng::logInfo("cloud save skipped: not signed in or offline");
        return;
    }
    // The cloud record's validation and the upload after it come with the cloud-save work.
    client_->readSavedGame(saveName, [](std::optional<std::string>) {});
}

bool GameManager::ReportTotalScore(std::int64_t score, std::function<void(bool)> done) {
    if (!client_->networkReachable() || !GP_Sign_ON) return false;
    client_->reportScore(leaderboard_num, score, std::move(done));
    return true;
}
