#include "app/headless.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>

#include "app/autopilot.h"
#include "app/device_input.h"
#include "app/shared_finger.h"
#include "app/stage_log.h"
#include "engine/dump.h"
#include "effects/options.h"
#include "engine/log.h"
#include "game/game.h"
#include "game/replay_deck.h"

namespace app {

std::unique_ptr<eng::World> makeWorld(const Options& options) {
    eng::WorldSettings s;
    // The engine lets a later root win; --assets roots are searched after the game's
    // own (a file there adds to the game, never replaces it), in the order given.
    s.assetRoots.assign(options.assetRoots.rbegin(), options.assetRoots.rend());
    s.assetRoots.push_back(gameAssetDirectory().string());
    if (!options.dataDir.empty()) s.dataDir = options.dataDir;
    s.seed = options.seed;
    auto world = std::make_unique<eng::World>(s);
    if (options.windowWidth > 0) world->screen().setResolution(options.windowWidth, options.windowHeight, false);
    game::registerComponents(world->registry());
    effects::applyOptions(*world);  // the player's text size, before anything is drawn
    return world;
}

// The first of these scenes that the world has wins.
std::string bootScene(const eng::World& world) {
    for (const char* name : {"LOGO", "A_STAGE_1", "DEMO"})
        if (world.hasScene(name)) return name;
    // Returned even when the world lacks it; runHeadless then ends with code 2 because the load
    // fails.
    return "DEMO";
}

// An empty result means the named scene does not exist and that this has been logged; runHeadless
// tests for it before loading.
std::string startScene(const eng::World& world, const Options& options) {
    if (options.scene.empty()) return bootScene(world);
    if (world.hasScene(options.scene)) return options.scene;
    std::string known;
    std::vector<std::string> names = world.sceneNames();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    eng::logError("--scene: no scene named '" + options.scene + "'; the scenes are: " + (known.empty() ? "none" : known));
    return "";
}

namespace {
// The --input timeline, or null (logged) when the file is too big, unreadable or malformed.
std::unique_ptr<eng::ScriptedInput> readScript(const std::string& file) {
    // The error_code overload makes a missing file a logged error instead of an exception.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        eng::logError("--input: cannot read '" + file + "': " + ec.message());
        return nullptr;
    }
    // Tested before the read, so an oversized file is turned away unread and the message can give
    // both sizes.
    if (size > eng::Storage::kMaxFileBytes) {
        eng::logError("--input: '" + file + "' is " + std::to_string(size) + " bytes; the limit is " +
                      std::to_string(eng::Storage::kMaxFileBytes) + " bytes (8 MB)");
        return nullptr;
    }
    // The storage is rooted at the file's own directory and asked for the bare name: taps/run.json
    // becomes root taps and name run.json.
    eng::Storage dir(std::filesystem::path(file).parent_path());
    auto text = dir.readText(std::filesystem::path(file).filename().string());
    if (!text) {
        eng::logError("--input: cannot read '" + file + "'");
        return nullptr;
    }
    std::string error;
    auto input = eng::ScriptedInput::fromJson(*text, &error);
    if (!input) eng::logError("--input: '" + file + "': " + error);
    return input;
}
}  // namespace

// With neither --autoplay nor --input the world keeps the input source it has, and that counts as
// success.
bool attachInput(eng::World& world, const Options& options) {
    std::shared_ptr<eng::ScriptedInput> script;
    // A bad script returns here, before the world's input source is touched.
    if (!options.inputFile.empty() && !(script = readScript(options.inputFile))) return false;
    AutopilotSettings pilot;
    pilot.dodge = !options.careless;
    if (options.autoplay && script) {
        // The script gets the finger back only outside the stages, so the pilot has to tap its own
        // way out of them. Flying without a script, it leaves the end panels alone.
        pilot.tapThroughEndPanels = true;
        world.setInputSource(std::make_shared<SharedFinger>(world, std::move(script), pilot));
    } else if (options.autoplay) {
        world.setInputSource(std::make_shared<Autopilot>(world, pilot));
    } else if (script) {
        world.setInputSource(std::move(script));
    }
    return true;
}

void attachDevices(eng::World& world) {
    if (std::shared_ptr<eng::InputSource> source = world.inputSource())
        world.setInputSource(std::make_shared<DeviceInput>(world, std::move(source)));
}

// ---- data directory at start-up
int checkDataDirectory(eng::World& world) {
    // Access results other than these two count as usable, and 0 doubles as "no problem" for the
    // caller's if.
    switch (world.storage().open().access) {
        case eng::Storage::Access::Busy: return kExitDataBusy;
        case eng::Storage::Access::Unwritable: return kExitDataUnwritable;
        default: return 0;
    }
}

std::optional<game::Replay> readReplayOption(const Options& options) {
    std::string error;
    std::optional<game::Replay> replay = game::readReplayFile(options.replayFile, &error);
    if (!replay) eng::logError("--replay: '" + options.replayFile + "' refused: " + error);
    return replay;
}

int runHeadless(const Options& options) {
    // A refused replay leaves everything as it was: nothing is read or made in the data directory.
    std::optional<game::Replay> replay;
    if (!options.replayFile.empty() && !(replay = readReplayOption(options))) return 2;
    auto world = makeWorld(options);
    if (const int code = checkDataDirectory(*world)) return code;
    if (!attachInput(*world, options)) return 2;
    // The keys and the pad steer through the pointer; a replay plays back the stream they made, so it goes
    // straight to the world.
    if (!replay) attachDevices(*world);
    const std::shared_ptr<game::ReplayDeck> deck = game::ReplayDeck::install(*world, true);
    std::string scene;
    if (replay) {
        std::string error;
        if (!deck->watch(*replay, "", false, &error)) {
            eng::logError("--replay: '" + options.replayFile + "' refused: " + error);
            return 2;
        }
        scene = replay->stage.stage;
    } else {
        scene = startScene(*world, options);
    }
    if (scene.empty() || !world->loadSceneNow(scene)) return 2;
    // A replay runs until its frames are over, unless --frames says otherwise.
    const long frames = options.frames >= 0 ? options.frames : replay ? std::numeric_limits<long>::max() : 600;
    bool reached = options.until.empty();
    long ran = 0;
    StageLog stages(*world, stdout);
    const auto wallStart = std::chrono::steady_clock::now();
    for (; ran < frames && !(reached && !options.until.empty()); ++ran) {
        if (options.stages > 0 && stages.visitsOver() >= options.stages) break;
        if (replay && deck->outcome()) break;
        world->frame(options.dt);
        stages.afterFrame();
        if (!options.until.empty() && world->find(options.until)) reached = true;
    }
    std::printf("headless: scene %s, %ld frames, %.2f s game time%s\n", world->activeSceneName().c_str(), ran,
                world->time().time, options.until.empty() ? "" : (reached ? ", reached " + options.until : ", did not reach " + options.until).c_str());
    std::printf("%s\n", stages.summary().c_str());
    deck->finish();
    int code = reached ? 0 : 3;
    if (replay) {
        if (const auto& outcome = deck->outcome()) {
            std::printf("replay: recorded %s; watched %s: %s\n", game::describe(outcome->recorded).c_str(),
                        game::describe(outcome->watched).c_str(), outcome->matches() ? "the same" : "they differ");
            if (!outcome->matches()) code = kExitReplayDiffers;
        } else {
            std::printf("replay: stopped after %ld of its %u frames\n", ran, replay->frames);
        }
    }
    // How fast the headless game runs against the clock, the frames alone (the load is not counted).
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (wall > 0) std::printf("headless: %.0f game seconds per wall second\n", world->time().time / wall);
    if (!options.dumpFile.empty()) {
        std::ofstream out(options.dumpFile);
        out << eng::dumpWorld(*world).dump(1) << '\n';
        if (!out) {
            eng::logError("--dump: cannot write '" + options.dumpFile + "'");
            return 2;
        }
    }
    world->storage().flush();  // the last save is on disk before the process ends
    deck->shelf().flush();
    deck->shelf().report();
    return code;
}

}  // namespace app
