#include "app/headless.h"

#include <cstdio>
#include <fstream>

#include "app/autopilot.h"
#include "engine/dump.h"
#include "engine/log.h"
#include "game/game.h"

#ifndef SKY_ASSET_DIR
#define SKY_ASSET_DIR "assets"
#endif

namespace app {

std::unique_ptr<eng::World> makeWorld(const Options& options) {
    eng::WorldSettings s;
    s.assetRoots.push_back(SKY_ASSET_DIR);
    for (auto& r : options.assetRoots) s.assetRoots.push_back(r);
    if (!options.dataDir.empty()) s.dataDir = options.dataDir;
    s.seed = options.seed;
    auto world = std::make_unique<eng::World>(s);
    game::registerComponents(world->registry());
    return world;
}

std::string bootScene(const eng::World& world) {
    for (const char* name : {"LOGO", "A_STAGE_1", "DEMO"})
        if (world.hasScene(name)) return name;
    return "DEMO";
}

bool attachInput(eng::World& world, const Options& options) {
    if (options.autoplay) {
        world.setInputSource(std::make_shared<Autopilot>(world));
        return true;
    }
    if (options.inputFile.empty()) return true;
    eng::Storage dir(std::filesystem::path(options.inputFile).parent_path());
    auto text = dir.readText(std::filesystem::path(options.inputFile).filename().string());
    if (!text) {
        eng::logError("--input: cannot read '" + options.inputFile + "'");
        return false;
    }
    std::string error;
    auto input = eng::ScriptedInput::fromJson(*text, &error);
    if (!input) {
        eng::logError("--input: '" + options.inputFile + "': " + error);
        return false;
    }
    world.setInputSource(std::move(input));
    return true;
}

// ---- data directory at start-up
int checkDataDirectory(eng::World& world) {
    switch (world.storage().open().access) {
        case eng::Storage::Access::Busy: return kExitDataBusy;
        case eng::Storage::Access::Unwritable: return kExitDataUnwritable;
        default: return 0;
    }
}

int runHeadless(const Options& options) {
    auto world = makeWorld(options);
    if (const int code = checkDataDirectory(*world)) return code;
    if (!attachInput(*world, options)) return 2;
    const std::string scene = options.scene.empty() ? bootScene(*world) : options.scene;
    if (!world->loadSceneNow(scene)) return 2;
    const long frames = options.frames < 0 ? 600 : options.frames;
    bool reached = options.until.empty();
    long ran = 0;
    for (; ran < frames && !(reached && !options.until.empty()); ++ran) {
        world->frame(options.dt);
        if (!options.until.empty() && world->find(options.until)) reached = true;
    }
    std::printf("headless: scene %s, %ld frames, %.2f s game time%s\n", world->activeSceneName().c_str(), ran,
                world->time().time, options.until.empty() ? "" : (reached ? ", reached " + options.until : ", did not reach " + options.until).c_str());
    if (!options.dumpFile.empty()) {
        std::ofstream out(options.dumpFile);
        out << eng::dumpWorld(*world).dump(1) << '\n';
        if (!out) {
            eng::logError("--dump: cannot write '" + options.dumpFile + "'");
            return 2;
        }
    }
    world->storage().flush();  // the last save is on disk before the process ends
    return reached ? 0 : 3;
}

}  // namespace app
