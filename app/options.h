#pragma once
// Command-line options of the one executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::string scene;  // empty: the boot scene
    long frames = -1;   // headless: -1 means 600
    std::string until;  // stop once this object is active
    float dt = 1.0f / 60.0f;
    std::string inputFile;
    std::string dataDir;
    std::uint64_t seed = 1;
    std::string dumpFile;
    std::string screenshot;
    int windowWidth = 0, windowHeight = 0;  // --window; 0: the usual size
    bool autoplay = false;
    bool careless = false;  // the autopilot never dodges
    long stages = -1;  // headless: stop once this many stage visits are over (-1: no such stop)
    std::vector<std::string> assetRoots;  // extra roots after the built-in one
    std::string replayFile;  // a replay to watch
};

// Nullopt with *error on a bad command line.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usage();  // the option list, with the default data directory of this user
// The game's own assets: those installed beside the executable (a package), else the source tree's.
std::filesystem::path gameAssetDirectory();

}  // namespace app
