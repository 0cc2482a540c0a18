/*
 * Connects scene buttons and labels to the games platform held by the game manager. Each handler
 * asks for the manager when it runs and makes no platform call if there is none. Platform answers
 * come back later through callbacks, which hold a reference to their component and test it before
 * writing to it.
 */
#include "services/platform_buttons.h"

#include "data/data_manager.h"
#include "services/game_manager.h"

namespace {
GameManager* manager() { return GameManager::instance.get(); }
}  // namespace

void Leaderboard::describe(eng::TypeBuilder<Leaderboard>& t) {
    t.field("log", &Leaderboard::log)
        .field("LeaderboardUI", &Leaderboard::LeaderboardUI)
        .field("TarGet_LeaderboardUI", &Leaderboard::TarGet_LeaderboardUI)
        .field("TarGet_LeaderboardUI_SCORE_IN", &Leaderboard::TarGet_LeaderboardUI_SCORE_IN)
        .field("SCORE_TXT", &Leaderboard::SCORE_TXT);
}

void Leaderboard::onStart() {
    if (const data::PlayerData* r = data::record(); r && SCORE_TXT) SCORE_TXT->text = eng::formatN0(r->TOTAL_SCORE);
}

void Leaderboard::report() {
    GameManager* m = manager();
    const data::PlayerData* r = data::record();
    if (!m || !r) return;
    eng::Ref<Leaderboard> self(this);
    m->client().reportScore(m->ids().leaderboard_num, r->TOTAL_SCORE, [self](bool ok) {
        if (self) self->log = services::boolText(ok);
    });
}

// The flags are independent, so one button may do several things. The report goes before the board
// is shown because LocalPlatform updates its score inside the call, and the board then includes
// it.
void Leaderboard::onPointerTap() {
    GameManager* m = manager();
    if (!m) return;
    if (LeaderboardUI) m->client().showAllLeaderboards();
    if (TarGet_LeaderboardUI) {
        report();
        m->client().showLeaderboard(m->ids().leaderboard_num);
    }
    if (TarGet_LeaderboardUI_SCORE_IN) report();
}

void Logout::describe(eng::TypeBuilder<Logout>& t) {
    t.field("LOGIN", &Logout::LOGIN).field("LOGOUT", &Logout::LOGOUT);
}

void Logout::onPointerDown() {
    GameManager* m = manager();
    if (!m) return;
    // With both flags set, the sign-out runs before the sign-in.
    if (LOGOUT) m->PlayLogout();
    if (LOGIN) m->GooglePlay_SignIn();
}

void testlogin::describe(eng::TypeBuilder<testlogin>& t) {
    t.field("_status", &testlogin::_status);
    t.call("PlayLogin", &testlogin::PlayLogin).call("PlayLogout", &testlogin::PlayLogout);
}

void testlogin::onCreate() {
    GameManager* m = manager();
    if (!m) return;
    // Signing out first matters: PlayLogin() returns early when already signed in, and the check
    // would then test nothing.
    m->client().signOut();
    m->client().activate({.savedGames = false, .debugLog = true});
    PlayLogin();
}

void testlogin::PlayLogin() {
    GameManager* m = manager();
    if (!m || m->client().signedIn()) return;
    eng::Ref<testlogin> self(this);
    auto client = m->clientPtr();
    // The callback keeps its own client pointer because the user's name is read only when the
    // answer arrives.
    client->authenticate([self, client](bool ok, std::string error) {
        if (self && self->_status) self->_status->text = ok ? client->localUser().name : error;
    });
}

void testlogin::PlayLogout() {
    if (GameManager* m = manager()) m->client().signOut();
    if (_status) _status->text = "Logout";
}
