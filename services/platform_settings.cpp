/*
 * Builds the two inputs the game's platform layer starts from: the identifiers of boards,
 * achievements and events, and the default platform object. Both take values from the world's
 * preferences. The identifiers come first from a JSON asset, and a missing or unreadable one costs
 * a warning and leaves only the preferences to supply them.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/game_manager.h"
#include "services/local_platform.h"

namespace services {

PlatformIds readPlatformIds(eng::World& world) {
    PlatformIds ids;
    eng::Json file = eng::Json::object();
    if (auto path = world.assetPath("games_platform.json")) {
        std::ifstream in(*path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        auto j = eng::parseJsonBounded(ss.str(), &error, {64u << 10, 4});
        if (j && j->is_object()) file = std::move(*j);
        else eng::logWarning("games_platform.json unreadable: " + error);
    } else {
        eng::logWarning("games_platform.json missing: the platform identifiers are empty");
    }
    eng::Preferences& prefs = world.preferences();
    // The preference is read after the file and so wins, even when it holds an empty string. The
    // check comes last to cover both sources: a refused preference leaves the identifier empty and
    // does not bring back the file's value.
    auto read = [&](const char* key, std::string& into) {
        if (auto it = file.find(key); it != file.end() && it->is_string()) into = it->get<std::string>();
        if (prefs.hasKey(key)) into = prefs.getString(key);
        if (!into.empty() && !validId(into)) {
            eng::logWarning(std::string("platform identifier ") + key + " refused");
            into.clear();
        }
    };
    read("leaderboard_num", ids.leaderboard_num);
    read("achievement_one", ids.achievement_one);
    read("achievement_two", ids.achievement_two);
    read("achievement_three", ids.achievement_three);
    read("event_event", ids.event_event);
    read("leaderboard_stage", ids.leaderboard_stage);
    return ids;
}

std::shared_ptr<GamesPlatform> makeDefaultPlatform(eng::World& world) {
    eng::Preferences& prefs = world.preferences();
    LocalPlatform::Settings s;
    const std::string dir = prefs.getString(kPrefCloudDir);
    s.folder = dir.empty() ? world.storage().directory() / "cloud" : std::filesystem::path(dir);
    // Only an exact 1 blocks sign-in, and only 0 cuts the network.
    s.signInAllowed = prefs.getInt(kPrefOffline, 0) != 1;
    s.network = prefs.getInt(kPrefNetwork, 1) != 0;
    if (prefs.hasKey(kPrefPlayer)) s.playerName = prefs.getString(kPrefPlayer);
    return std::make_shared<LocalPlatform>(std::move(s));
}

}  // namespace services
