// Combat figures: a stage-sized headless scene (300 enemy targets, 6 player
// pool launchers, 40 enemy burst launchers, coins) flown frame by frame, with
// physics steps per second and the frame cost split by phase.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/ep_lv_manager.h"
#include "enemies/ep_energy.h"
#include "enemies/ep_missle.h"
#include "engine/engine.h"
#include "game/game.h"
#include "weapons/pp_missle.h"
#include "weapons/pp_missle_pool.h"

namespace {

// Only the data directory is set here, a folder of the bench's own under the system's temporary
// directory, so the run does not share a store with a normal game.
eng::WorldSettings benchSettings() {
    eng::WorldSettings s;
    s.dataDir = std::filesystem::temp_directory_path() / "sky_bench_combat";
    return s;
}

eng::Collider& addBox(eng::SceneObject& o, eng::Vec3 size) {
    auto& c = o.addComponent<eng::Collider>();
    c.size = size;
    return c;
}

// The world is a member initializer, so it exists before the constructor body fills it. The
// constructor also flies the scene in, which means a finished Stage is ready to be timed at once.
struct Stage {
    eng::World world{benchSettings()};

    Stage() {
        eng::setLogLevel(eng::LogLevel::Warning);
        game::registerComponents(world.registry());
        // The fixed seed gives every run the same layout. Targets, launchers and coins draw from
        // this one generator in turn, so an extra draw in an earlier loop moves everything placed
        // after it.
        eng::Random rng(7);

        world.createObject("EP_LV_MANAGER").addComponent<EP_LV_MANAGER>();

        // One template serves all six player guns, which hold its address; the 40 enemy launchers
        // share the next one in the same way.
        eng::SceneObject& shot = world.addTemplate("BENCH_SHOT");
        shot.setTag("PP_MISSLE");
        addBox(shot, {0.2f, 0.2f, 0.6f});
        shot.addComponent<PP_MISSLE_P>();

        eng::SceneObject& missile = world.addTemplate("BENCH_EP_SHOT");
        missile.setTag("EP_MISSLE");
        addBox(missile, {0.3f, 0.3f, 0.3f});
        missile.addComponent<EP_MISSLE>();

        eng::SceneObject& plane = world.createObject("PLAYER_PLANE");
        plane.setTag("Player");
        addBox(plane, {1.5f, 0.5f, 1.5f});
        for (int i = 0; i < 6; ++i) {
            eng::SceneObject& muzzle = world.createObject("MUZZLE", &plane);
            // The muzzles stand one unit apart and centred on the plane: i = 0 gives x = -2.5 and
            // i = 5 gives x = 2.5, all one unit ahead in z.
            muzzle.transform().setLocalPosition({-2.5f + i, 0, 1});
            auto& gun = muzzle.addComponent<PP_MISSLE_POOL>();
            gun.missle = &shot;
            gun.missle_DAMAGE = 1;
            gun.missle_SPEED = 40;
            // At frames of 1/60 s, 0.05 s is three frames.
            gun.Shotinterval = 0.05f;
            gun.bulletMaxCount = 30;
        }

        // Targets live long: the figures are for a full field, not an emptying one.
        for (int i = 0; i < 300; ++i) {
            eng::SceneObject& t = world.createObject("EP_TARGET");
            t.setTag("ENEMY_PLANE");
            t.transform().setPosition({rng.range(-7.f, 7.f), 0, rng.range(8.f, 55.f)});
            addBox(t, {1, 1, 1});
            eng::SceneObject& body = world.createObject("BODY", &t);
            body.addComponent<eng::Renderer>();
            auto& e = t.addComponent<EP_ENERGY>();
            // The renderer sits on the child, while the collider and the energy sit on the parent,
            // so the component has to be pointed at the child.
            e.monster = &body;
            e.EP_ENEGY = 1e9f;
            e.DAMAGE = 10;
        }

        for (int i = 0; i < 40; ++i) {
            eng::SceneObject& gun = world.createObject("EP_GUN");
            gun.transform().setPosition({rng.range(-7.f, 7.f), 1, rng.range(20.f, 55.f)});
            // Half a turn about y swings forward from +z to -z, so the launchers look down the
            // field towards EP_END.
            gun.transform().setEulerAngles({0, 180, 0});
            auto& l = gun.addComponent<EP_MISSLE_0>();
            l.missle = &missile;
            // In frames of 1/60 s these times are 12, 30 and 60 frames.
            l.Shotinterval = 0.2f;
            l.PATEN_WAIT_1 = 0.5f;
            l.PATEN_WAIT_2 = 1.0f;
            l.missle_SPEED = 20;
        }

        for (int i = 0; i < 50; ++i) {
            eng::SceneObject& coin = world.createObject("COIN");
            coin.setTag("COIN");
            coin.transform().setPosition({rng.range(-7.f, 7.f), 0, rng.range(5.f, 55.f)});
            addBox(coin, {0.5f, 0.5f, 0.5f});
        }

        // The two walls close the field in z, at 60 and -5, beyond the 5 to 55 in which the
        // objects are scattered. At 40 wide they span x from -20 to 20, well past the scatter of
        // -7 to 7.
        eng::SceneObject& start = world.createObject("EP_START");
        start.setTag("EP_START");
        start.transform().setPosition({0, 0, 60});
        addBox(start, {40, 10, 1});
        eng::SceneObject& end = world.createObject("EP_END");
        end.setTag("EP_END");
        end.transform().setPosition({0, 0, -5});
        addBox(end, {40, 10, 1});

        // These 120 frames are two seconds of scene time. They run in the constructor, so their
        // cost stays out of the timed loop.
        for (int i = 0; i < 120; ++i) world.frame(1.0f / 60);  // pools built, phases running
    }
};

void BM_CombatStageFrame(benchmark::State& state) {
    Stage stage;
    double steps = 0, trigger = 0, step = 0, frame = 0, sequence = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        stage.world.frame(1.0f / 60);
        // The stats are read right after each frame and added up here, because the counters below
        // need totals over the whole run.
        const eng::FrameStats& s = stage.world.stats();
        steps += s.steps;
        trigger += s.triggerSeconds;
        step += s.stepSeconds;
        frame += s.frameSeconds;
        sequence += s.sequenceSeconds;
        ++frames;
    }
    // For example, 0.5 s summed over 1000 frames gives a factor of 1000 and a result of 500 us per
    // frame. The test for zero avoids a division by zero when no frame ran.
    const double perFrame = frames ? 1e6 / static_cast<double>(frames) : 0;  // seconds summed -> microseconds per frame
    // The library divides a rate counter by the measured time itself, so this one takes the raw
    // total, while the counters below are already averages.
    state.counters["physics_steps_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    state.counters["trigger_us"] = trigger * perFrame;
    state.counters["step_us"] = step * perFrame;
    state.counters["frame_us"] = frame * perFrame;
    state.counters["sequence_us"] = sequence * perFrame;
}
BENCHMARK(BM_CombatStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
