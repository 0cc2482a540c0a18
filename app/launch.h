#pragma once
// The command line's options as a platform backend takes them.
#include <memory>
#include <optional>

#include "app/headless.h"
#include "app/options.h"
#include "game/replay_deck.h"
#include "platform/launch.h"

namespace app {

inline platform::Launch platformLaunch(const Options& options) {
    platform::Launch l;
    l.frames = options.frames;
    l.dt = options.dt;
    l.screenshot = options.screenshot;
    l.dumpFile = options.dumpFile;
    l.windowWidth = options.windowWidth;
    l.windowHeight = options.windowHeight;
    l.scriptedInput = !options.inputFile.empty();
    // A replay is read before the world is made: a refused one leaves the data directory untouched.
    auto replay = std::make_shared<std::optional<game::Replay>>();
    l.makeWorld = [options, replay]() -> std::unique_ptr<eng::World> {
        if (!options.replayFile.empty() && !(*replay = readReplayOption(options))) return nullptr;
        return makeWorld(options);
    };
    l.attachInput = [options](eng::World& world) { return attachInput(world, options); };
    // The keys and the pad steer through the pointer; a replay plays back the stream they made, so it goes
    // straight to the world. The replay deck records (or plays) what the world receives.
    l.startScene = [options, replay](eng::World& world) -> std::string {
        if (!*replay) attachDevices(world);
        const std::shared_ptr<game::ReplayDeck> deck = game::ReplayDeck::install(world, false);
        if (!*replay) return startScene(world, options);
        std::string error;
        if (!deck->watch(**replay, bootScene(world), false, &error)) {
            eng::logError("--replay: '" + options.replayFile + "' refused: " + error);
            return "";
        }
        return (*replay)->stage.stage;
    };
    // A stage closed in the middle is kept as a replay of its own.
    l.closing = [](eng::World& world) {
        if (game::ReplayDeck* deck = game::ReplayDeck::of(world)) deck->finish();
    };
    l.runHeadless = [options] { return runHeadless(options); };
    return l;
}

}  // namespace app
