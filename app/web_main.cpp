// The game's page: the URL's parameters are the command line the page accepts
// (?autoplay=1, ?scene=NAME, ?seed=N, ?careless=1), checked by the same parser.
#include <cstdio>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/launch.h"
#include "app/options.h"
#include "engine/log.h"
#include "platform/web/web_app.h"

int main() {
    const auto params = platform::urlParameters();
    auto flag = [&](const char* name) {
        auto it = params.find(name);
        return it != params.end() && (it->second == "1" || it->second == "true" || it->second.empty());
    };
    std::vector<std::string> args;
    if (flag("autoplay")) args.push_back("--autoplay");
    if (flag("careless")) args.push_back("--careless");
    for (const char* name : {"scene", "seed"})
        if (auto it = params.find(name); it != params.end()) args.insert(args.end(), {std::string("--") + name, it->second});
    std::string error;
    auto options = app::parseOptions(args, &error);
    if (!options) {
        eng::logError("page: " + error + "; starting as without parameters");
        options = app::Options{};
    }
    options->dataDir = platform::kWebDataDir;
    platform::Launch launch = app::platformLaunch(*options);
    // An unknown scene in the URL shows the boot scene; startScene has logged the list.
    launch.startScene = [o = *options](const eng::World& world) {
        const std::string s = app::startScene(world, o);
        return s.empty() ? app::bootScene(world) : s;
    };
    // The autopilot flies on the desktop's fixed step, so a seed pays what it pays there;
    // ?steps=N lets it fly N steps an animation frame.
    int steps = 1;
    if (auto it = params.find("steps"); options->autoplay && it != params.end()) steps = std::max(1, std::atoi(it->second.c_str()));
    return platform::runWeb(launch, options->autoplay, steps);
}
