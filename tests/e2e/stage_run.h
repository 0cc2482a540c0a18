#pragma once
// Flies a stage scene in a headless world with a scripted pilot until it ends
// in a clear (the clear panel has rated the run) or a loss (the failure panel
// opened), or until a game-time limit passes. Shared by the end-to-end tests
// and the stage benchmark.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "data/ep_lv_manager.h"
#include "engine/engine.h"
#include "game/game.h"
#include "stage/mc_button.h"
#include "stage/pp_energy.h"

namespace e2e {

enum class Outcome { Running, Cleared, Lost };

struct StageRun {
    std::unique_ptr<eng::World> world;
    Outcome outcome = Outcome::Running;
    float endTime = 0;           // game seconds at the end
    long frames = 0;
    float scoreAtEnd = 0;        // COIN_SCORE seen in the frame before an end panel opened
    float lowestEnergy = 1e9f;   // of the main plane while it flew
    float fullEnergy = 0;
    int highestPowerLevel = 0;
    bool bossSeen = false;       // the boss became active
    float bossTime = -1;         // game seconds when it did
};

inline std::unique_ptr<eng::World> makeStageWorld(const std::string& assetRoot, const std::filesystem::path& dataDir,
                                                  std::uint64_t seed = 1) {
    std::filesystem::remove_all(dataDir);
    eng::WorldSettings s;
    s.assetRoots = {assetRoot};
    s.dataDir = dataDir;
    s.seed = seed;
    auto w = std::make_unique<eng::World>(s);
    game::registerComponents(w->registry());
    return w;
}

inline bool active(eng::World& w, const char* name) { return w.find(name) != nullptr; }

// Flies the stage already loaded in `w` until it ends or `maxGameSeconds` more pass;
// times are counted from the call. `perFrame`, when set, runs after every frame
// (the benchmark times phases there).
inline StageRun flyLoaded(eng::World& w, float dt = 1.0f / 60.0f, float maxGameSeconds = 400,
                          const std::function<void(eng::World&)>& perFrame = {}) {
    StageRun r;
    const float start = w.time().time;
    float score = 0;
    while (w.time().time - start < maxGameSeconds) {
        w.frame(dt);
        ++r.frames;
        if (perFrame) perFrame(w);
        if (eng::SceneObject* plane = w.find("PLAYER_PLANE_0(Clone)"))
            if (PP_ENERGY* e = plane->getComponent<PP_ENERGY>()) {
                r.lowestEnergy = std::min(r.lowestEnergy, e->PP_ENEGY);
                r.fullEnergy = e->PP_FULL_ENEGY;
                r.highestPowerLevel = std::max(r.highestPowerLevel, e->POW_LV);
            }
        if (!r.bossSeen && active(w, "BOSS_010")) {
            r.bossSeen = true;
            r.bossTime = w.time().time - start;
        }
        const bool cleared = active(w, "MISSION_CLEAR_IMG");  // shown once the stars are rated and saved
        const bool lost = active(w, "DEAD_PANNEL");
        if (cleared || lost) {
            r.outcome = cleared ? Outcome::Cleared : Outcome::Lost;
            r.endTime = w.time().time - start;
            r.scoreAtEnd = score;
            break;
        }
        // The clear panel pays out on activation; remember the score of the frame before it.
        if (!active(w, "MISSION_CLEAR") && EP_LV_MANAGER::instance) score = EP_LV_MANAGER::instance->COIN_SCORE;
    }
    if (r.outcome == Outcome::Running) r.endTime = w.time().time - start;
    return r;
}

// Flies `scene` in a fresh world with the autopilot until it ends or `maxGameSeconds` pass.
inline StageRun flyStage(const std::string& assetRoot, const std::filesystem::path& dataDir,
                         app::AutopilotSettings pilot, float dt = 1.0f / 60.0f, float maxGameSeconds = 400,
                         const std::string& scene = "A_STAGE_1",
                         const std::function<void(eng::World&)>& perFrame = {}) {
    auto world = makeStageWorld(assetRoot, dataDir);
    eng::World& w = *world;
    w.setInputSource(std::make_shared<app::Autopilot>(w, pilot));
    if (!w.loadSceneNow(scene)) {
        StageRun r;
        r.world = std::move(world);
        return r;
    }
    StageRun r = flyLoaded(w, dt, maxGameSeconds, perFrame);
    r.world = std::move(world);
    return r;
}

// What the replay button does once a stage has ended: the game crawls while the
// screen goes black, then the same scene is loaded again at the end of a frame.
inline bool replay(eng::World& w, float dt = 1.0f / 60.0f) {
    w.time().timeScale = stage::kMenuTimeScale;
    const std::string scene = w.activeSceneName();
    if (!w.loadScene(scene)) return false;
    w.frame(dt);
    return w.activeSceneName() == scene;
}

}  // namespace e2e
