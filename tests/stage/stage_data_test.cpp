// A stage writes each enemy once, for normal play: the hard variant is the same
// file, and both scale the value the placed template ends up with.
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/scaling.h"
#include "enemies/ep_energy.h"
#include "tests/e2e/stage_run.h"
#include "tests/temp_dir.h"

namespace {

eng::SceneObject* root(eng::World& w, const std::string& name) {
    for (auto& r : w.roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace

TEST(StageData, HardModeScalesTheSameWrittenValuesAsNormal) {
    struct Case {
        const char* wave;
        const char* enemy;
        float written;  // what the stage file gives, through its template or an override
    };
    const Case cases[] = {
        {"WAVE_1A", "W1A_0", 55},           // the fighter template's own value
        {"WAVE_5A", "W5A_0", 75},           // overridden on the placed fighter
        {"WAVE_2C", "WAVE_2C_0/BODY", 90},  // inside the tank, untouched
    };
    for (int hard : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.enemy) + (hard ? " hard" : " normal"));
            auto w = e2e::makeStageWorld(SKY_ASSET_DIR, testdirs::kept("stage_data"));
            ASSERT_TRUE(w->loadSceneNow("A_STAGE_1"));
            data::record()->Stage_difficulty = hard;
            EP_LV_MANAGER::instance->EP_LEVEL();  // as the rig's creation did, now for this difficulty
            eng::SceneObject* wave = root(*w, c.wave);
            ASSERT_NE(wave, nullptr);
            wave->setActive(true);
            w->frame(1.0f / 60.0f);
            auto* energy = wave->findChild(c.enemy)->getComponent<EP_ENERGY>();
            const float level = 1 + 40 * hard;
            EXPECT_NEAR(energy->EP_ENEGY, data::scaled(c.written * 0.95f, 9, level), 1e-3f);
        }
    }
}

// A template no stage names yet (a formation waiting for its stage) still has to load.
TEST(StageData, EveryTemplateOfTheGameLoads) {
    auto w = e2e::makeStageWorld(SKY_ASSET_DIR, testdirs::kept("stage_templates"));
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SKY_ASSET_DIR) / "templates")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        eng::LogCapture log;
        EXPECT_NE(w->findTemplate(entry.path().stem().string()), nullptr) << log.text();
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

namespace {
// Every object of the tree, active or not.
template <class F>
void eachObject(eng::SceneObject& o, F&& fn) {
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) eachObject(*o.child(i), fn);
}
}  // namespace

// A spawner that names no group never starts its wave, and a boss that names no
// clear panel never ends its stage: both would load without a word.
TEST(StageData, EveryStageLoadsWithItsSpawnersAndBossesWired) {
    auto w = e2e::makeStageWorld(SKY_ASSET_DIR, testdirs::kept("stage_wiring"));
    int stages = 0;
    for (const std::string& scene : w->sceneNames()) {
        if (scene.rfind("A_STAGE_", 0) != 0) continue;
        SCOPED_TRACE(scene);
        eng::LogCapture log;
        ASSERT_TRUE(w->loadSceneNow(scene)) << log.text();
        ++stages;
        std::vector<std::string> unwired;
        int spawners = 0;
        for (auto& r : w->roots())
            eachObject(*r, [&](eng::SceneObject& o) {
                for (size_t i = 0; i < o.componentCount(); ++i) {
                    const eng::Component& c = *o.componentAt(i);
                    for (const eng::FieldInfo& f : c.type().fields) {
                        const bool spawner = c.typeName() == "EP_CTRL" && f.name == "EP";
                        spawners += spawner;
                        if ((spawner || f.name == "MISSION_CL") && f.write(c).is_null())
                            unwired.push_back(o.name() + "." + c.typeName() + "." + f.name);
                    }
                }
            });
        EXPECT_GT(spawners, 0);
        EXPECT_TRUE(unwired.empty()) << ::testing::PrintToString(unwired);
    }
    EXPECT_GT(stages, 0);
}
