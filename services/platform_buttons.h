#pragma once
// The lobby's leaderboard button and sign-in / sign-out button, and the sign-in
// check of the diagnostic scene.
#include <string>

#include "engine/engine.h"

class Leaderboard : public eng::Component {
public:
    std::string log;  // last report result
    bool LeaderboardUI = false;                   // shows all leaderboards
    bool TarGet_LeaderboardUI = false;            // reports, then shows the total-score board
    bool TarGet_LeaderboardUI_SCORE_IN = false;   // reports only
    eng::Ref<eng::TextLabel> SCORE_TXT;

    static void describe(eng::TypeBuilder<Leaderboard>& t);
    void onStart() override;
    void onPointerTap() override;

private:
    void report();
};

class Logout : public eng::Component {
public:
    bool LOGIN = false;
    bool LOGOUT = false;

    static void describe(eng::TypeBuilder<Logout>& t);
    void onPointerDown() override;
};

class testlogin : public eng::Component {
public:
    eng::Ref<eng::TextLabel> _status;

    static void describe(eng::TypeBuilder<testlogin>& t);
    void onCreate() override;
    void PlayLogin();
    void PlayLogout();
};
