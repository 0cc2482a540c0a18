// One stage flown headless by the autopilot for tools/stage-report: prints one
// JSON line with the outcome, the time the boss woke and its fight, the plane's
// energy, and, for every game second of the flight before the boss, how many
// enemies and enemy shots were on screen.
//
//   stage_report SCENE [--save FILE] [--careless] [--keep-energy] [--seconds S] [--seed N]
// --save copies FILE in as the pilot's save (planes, levels); --keep-energy keeps
// the plane's energy far above full, so the whole stage is seen whatever hits it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/headless.h"
#include "app/options.h"
#include "tests/e2e/stage_run.h"

namespace fs = std::filesystem;

namespace {

struct Count {
    int enemies = 0, shots = 0;
};

Count onScreen(eng::World& w) {
    Count c;
    eng::SceneObject* camObj = w.find("Main Camera");
    const eng::Camera* cam = camObj ? camObj->getComponent<eng::Camera>() : nullptr;
    if (!cam) return c;
    const eng::ViewRect rect = cam->pixelRect();
    const eng::Camera::ScreenProjection p = cam->screenProjection();
    w.forEachObject([&](eng::SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const bool enemy = o.compareTag("ENEMY_PLANE"), shot = o.compareTag("EP_MISSLE");
        if (!enemy && !shot) return;
        const eng::Vec3 s = p.toScreen(o.transform().position());
        if (s.z <= 0 || s.x < rect.x || s.x > rect.x + rect.width || s.y < 0 || s.y > rect.height) return;
        ++(enemy ? c.enemies : c.shots);
    });
    return c;
}

eng::SceneObject* wokenBoss(eng::World& w) {
    eng::SceneObject* holder = w.find("BOSS_HOLDER");
    if (!holder) return nullptr;
    for (const auto& child : holder->children())
        if (child->activeInHierarchy()) return child.get();
    return nullptr;
}

// What hit the plane: the nearest enemy or enemy shot when its energy fell, by its name and its group's.
std::string nearestThreat(eng::World& w, const eng::Vec3& plane) {
    std::string best = "?";
    float nearest = 3.0f;
    w.forEachObject([&](eng::SceneObject& o) {
        if (!o.activeInHierarchy() || !(o.compareTag("ENEMY_PLANE") || o.compareTag("EP_MISSLE"))) return;
        const eng::Vec3 d = o.transform().position() - plane;
        const float dist = std::sqrt(d.x * d.x + d.z * d.z);
        if (dist >= nearest) return;
        nearest = dist;
        const eng::SceneObject* group = &o;
        while (group->parent()) group = group->parent();
        best = o.name() + " in " + group->name();
    });
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stage_report SCENE [--save FILE] [--careless] [--keep-energy] [--seconds S] [--seed N]\n");
        return 2;
    }
    std::string scene = argv[1], save;
    bool careless = false, keep = false;
    float seconds = 400;
    std::uint64_t seed = 1;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--save") && i + 1 < argc) save = argv[++i];
        else if (!std::strcmp(argv[i], "--careless")) careless = true;
        else if (!std::strcmp(argv[i], "--keep-energy")) keep = true;
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = static_cast<float>(std::atof(argv[++i]));
        else {
            std::fprintf(stderr, "stage_report: unknown argument '%s'\n", argv[i]);
            return 2;
        }
    }
    const fs::path dir = fs::temp_directory_path() / ("sky_stage_report_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!save.empty()) fs::copy_file(save, dir / "save");
    app::Options o;
    o.dataDir = dir.string();
    o.seed = seed;
    auto world = app::makeWorld(o);
    app::AutopilotSettings pilot;
    pilot.dodge = !careless;
    world->setInputSource(std::make_shared<app::Autopilot>(*world, pilot));
    if (!world->loadSceneNow(scene)) {
        std::printf("{\"scene\": \"%s\", \"error\": \"the scene does not load\"}\n", scene.c_str());
        fs::remove_all(dir);
        return 2;
    }
    std::vector<Count> samples;
    std::map<std::string, float> blame;
    float lastEnergy = -1;
    float bossWoke = -1, next = 1;
    const float start = world->time().time;
    const e2e::StageRun run = e2e::flyLoaded(*world, 1.0f / 60.0f, seconds, [&](eng::World& w) {
        if (keep)
            if (eng::SceneObject* plane = w.find("PLAYER_PLANE_0(Clone)"))
                if (PP_ENERGY* e = plane->getComponent<PP_ENERGY>()) e->PP_ENEGY = 1000 * e->PP_FULL_ENEGY;
        if (eng::SceneObject* plane = w.find("PLAYER_PLANE_0(Clone)"))
            if (PP_ENERGY* e = plane->getComponent<PP_ENERGY>()) {
                if (lastEnergy > e->PP_ENEGY && !keep) blame[(bossWoke < 0 ? "flight: " : "boss: ") + nearestThreat(w, plane->transform().position())] += lastEnergy - e->PP_ENEGY;
                lastEnergy = e->PP_ENEGY;
            }
        const float t = w.time().time - start;
        if (bossWoke < 0 && wokenBoss(w)) {
            bossWoke = t;
            if (std::getenv("STAGE_REPORT_AT_BOSS"))  // what is still about when the boss wakes, for tuning
                w.forEachObject([&](eng::SceneObject& ob) {
                    if (!ob.activeInHierarchy() || !(ob.compareTag("ENEMY_PLANE") || ob.compareTag("EP_MISSLE"))) return;
                    const eng::Vec3 p = ob.transform().position();
                    std::fprintf(stderr, "at the boss: %s (under %s) at %.1f %.1f %.1f\n", ob.name().c_str(),
                                 ob.parent() ? ob.parent()->name().c_str() : "-", p.x, p.y, p.z);
                });
        }
        if (bossWoke < 0 && t >= next) {
            samples.push_back(onScreen(w));
            next += 1;
        }
    });
    float energyAtEnd = -1;
    if (eng::SceneObject* plane = world->find("PLAYER_PLANE_0(Clone)"))
        if (PP_ENERGY* e = plane->getComponent<PP_ENERGY>()) energyAtEnd = e->PP_ENEGY;
    const char* outcome = run.outcome == e2e::Outcome::Cleared ? "clear" : run.outcome == e2e::Outcome::Lost ? "lost" : "open";
    std::printf("{\"scene\": \"%s\", \"outcome\": \"%s\", \"time\": %.2f, \"boss_woke\": %.2f, \"energy_left\": %.1f, "
                "\"energy_full\": %.1f, \"power\": %d, \"samples\": [",
                scene.c_str(), outcome, run.endTime, bossWoke, keep ? -1.0f : energyAtEnd, run.fullEnergy, run.highestPowerLevel);
    for (size_t i = 0; i < samples.size(); ++i)
        std::printf("%s[%d, %d]", i ? ", " : "", samples[i].enemies, samples[i].shots);
    std::printf("], \"hits\": {");
    bool first = true;
    for (const auto& [what, loss] : blame) {
        std::printf("%s\"%s\": %.0f", first ? "" : ", ", what.c_str(), loss);
        first = false;
    }
    std::printf("}}\n");
    if (run.outcome == e2e::Outcome::Running)  // what kept the stage open, for whoever reads the log
        world->forEachObject([&](eng::SceneObject& ob) {
            if (!ob.activeInHierarchy() || !ob.compareTag("ENEMY_PLANE")) return;
            const eng::Vec3 p = ob.transform().position();
            std::fprintf(stderr, "still there: %s (under %s) at %.1f %.1f %.1f\n", ob.name().c_str(),
                         ob.parent() ? ob.parent()->name().c_str() : "-", p.x, p.y, p.z);
        });
    world.reset();  // the game lets go of its data folder before it goes
    fs::remove_all(dir);
    return 0;
}
