#pragma once
// The games-platform client as the game sees it: sign-in, the saved-game slot and
// the leaderboard. Completions are delivered on the main thread. The stand-in used
// until a real client is wired in answers every request with "not signed in".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace services {

class GamesPlatform {
public:
    virtual ~GamesPlatform() = default;

    virtual bool signedIn() const = 0;
    virtual bool networkReachable() const = 0;
    virtual void signIn(std::function<void(bool ok)> done) = 0;
    virtual void signOut() = 0;
    // Opens the named saved game (conflicts resolved by the client) and reads its bytes; nullopt on failure.
    virtual void readSavedGame(const std::string& name, std::function<void(std::optional<std::string>)> done) = 0;
    virtual void commitSavedGame(const std::string& name, const std::string& bytes, std::function<void(bool ok)> done) = 0;
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool ok)> done) = 0;
};

// Never signed in: every request completes at once as failed.
class NotSignedInPlatform : public GamesPlatform {
public:
    bool signedIn() const override { return false; }
    bool networkReachable() const override { return false; }
    void signIn(std::function<void(bool)> done) override { if (done) done(false); }
    void signOut() override {}
    void readSavedGame(const std::string&, std::function<void(std::optional<std::string>)> done) override {
        if (done) done(std::nullopt);
    }
    void commitSavedGame(const std::string&, const std::string&, std::function<void(bool)> done) override {
        if (done) done(false);
    }
    void reportScore(const std::string&, std::int64_t, std::function<void(bool)> done) override {
        if (done) done(false);
    }
};

}  // namespace services
