// Every boss prefab, placed in a small arena the way a stage places it (stage
// 1's rig, player, clear panel and ground; the spawner that wakes the boss and
// the rig hold), fought by the autopilot in a strong plane: it loads without a
// complaint, its parts fall to the player's shots, and its last fall hands the
// stage to the clear (or, for the mid-stage boss, lets the rig fly on).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "bosses/boss_23.h"
#include "data/data_manager.h"
#include "enemies/ep_energy.h"
#include "engine/engine.h"
#include "game/game.h"
#include "stage/main_ctrl.h"
#include "tests/temp_dir.h"

namespace {

enum class End { Clear, FliesOn };

constexpr int kPlaneLevel = 10;
// A fight the autopilot needs longer for than this is tuned too hard.
constexpr float kLongestFight = 150;

struct BossCase {
    const char* boss;   // the template's and the boss object's name
    const char* scene;  // its arena
    End end;
};

const BossCase kBosses[] = {
    {"BOSS01", "ARENA_BOSS01", End::Clear},
    {"BOSS_02", "ARENA_BOSS_02", End::Clear},
    {"BOSS_031", "ARENA_BOSS_031", End::Clear},
    {"BOSS_23", "ARENA_BOSS_23", End::Clear},
    {"BOSS_36", "ARENA_BOSS_36", End::Clear},
    {"BOSS_03_01", "ARENA_BOSS_03_01", End::Clear},
    {"BOSS_17", "ARENA_BOSS_17", End::Clear},
    {"BOSS_005", "ARENA_BOSS_005", End::Clear},
    {"BOSS_005", "ARENA_BOSS_005_SECOND", End::Clear},
    {"BOSS_009", "ARENA_BOSS_009", End::Clear},
    {"BOSS_009", "ARENA_BOSS_009_SECOND", End::Clear},
    {"BOSS_042", "ARENA_BOSS_042", End::Clear},
    {"BOSS_MOON", "ARENA_BOSS_MOON", End::Clear},
    {"BOSS_06", "ARENA_BOSS_06", End::Clear},
    {"BOSS_08", "ARENA_BOSS_08", End::Clear},
    {"KING_01", "ARENA_KING_01", End::FliesOn},
};

// Warnings and errors only: the game's own info lines are expected.
struct Complaints {
    std::vector<std::string> lines;
    eng::LogSink previous;
    Complaints() {
        previous = eng::setLogSink([this](eng::LogLevel level, std::string_view m) {
            // An arena is not a numbered stage, so its clear pays out without stars: that line is expected.
            if (level >= eng::LogLevel::Warning && m.find("is outside the stage tables") == std::string_view::npos)
                lines.emplace_back(m);
        });
    }
    ~Complaints() { eng::setLogSink(previous); }
};

struct Fight {
    float wokeAt = -1;           // game seconds when the spawner woke the boss
    bool partHit = false;        // a part's energy went down
    float heldAt = -1;           // game seconds when the rig stopped for the boss
    float endedAt = -1;          // the clear was rated, or the rig moved again
    bool lost = false;
};

std::unique_ptr<eng::World> arenaWorld(const std::string& scene) {
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, std::string(SKY_TEST_DIR) + "/assets"};
    s.dataDir = testdirs::kept("boss_templates_" + scene);
    std::filesystem::remove_all(s.dataDir);
    auto w = std::make_unique<eng::World>(s);
    game::registerComponents(w->registry());
    return w;
}

Fight fly(const BossCase& c) {
    auto world = arenaWorld(c.scene);
    eng::World& w = *world;
    w.setInputSource(std::make_shared<app::Autopilot>(w));
    Fight f;
    if (!w.loadSceneNow(c.scene)) return f;
    // A plane upgraded as a player halfway through the campaign has it.
    DataManager::instance->nowPlayer.PP01_LV = kPlaneLevel;

    float lastEnergy = -1;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        w.frame(1.0f / 60.0f);
        const float now = w.time().time;
        eng::SceneObject* boss = w.find(c.boss);
        if (boss && f.wokeAt < 0) f.wokeAt = now;
        auto* rig = w.find("MAIN_CTRL")->getComponent<MAIN_CTRL>();
        if (f.heldAt < 0 && f.wokeAt >= 0 && rig->Speed == 0) f.heldAt = now;
        if (boss && !f.partHit) {
            float sum = 0;
            for (EP_ENERGY* e : boss->getComponentsInChildren<EP_ENERGY>()) sum += e->EP_ENEGY;
            if (lastEnergy >= 0 && sum < lastEnergy) f.partHit = true;
            lastEnergy = sum;
        }
        if (w.find("DEAD_PANNEL")) {
            f.lost = true;
            break;
        }
        const bool ended = c.end == End::Clear ? w.find("MISSION_CLEAR_IMG") != nullptr
                                               : f.heldAt >= 0 && rig->Speed > 1.0f;
        if (ended) {
            f.endedAt = now;
            break;
        }
    }
    return f;
}

}  // namespace

class BossTemplate : public ::testing::TestWithParam<BossCase> {};

TEST_P(BossTemplate, LoadsCleanlyFallsToThePlayerAndEndsItsFight) {
    const BossCase& c = GetParam();
    Complaints log;
    const Fight f = fly(c);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    ASSERT_GE(f.wokeAt, 0) << "the spawner never woke the boss";
    EXPECT_TRUE(f.partHit);
    ASSERT_FALSE(f.lost) << "the autopilot lost against " << c.scene;
    ASSERT_GT(f.endedAt, 0) << c.scene << " never ended its fight";
    if (c.end == End::FliesOn) {
        EXPECT_GE(f.heldAt, 0) << "the rig never stopped for the boss";
    }
    EXPECT_LE(f.endedAt - f.wokeAt, kLongestFight);
    std::printf("%s: fight %.1f s\n", c.scene, f.endedAt - f.wokeAt);
}

INSTANTIATE_TEST_SUITE_P(Arenas, BossTemplate, ::testing::ValuesIn(kBosses),
                         [](const ::testing::TestParamInfo<BossCase>& i) { return std::string(i.param.scene); });

// The walker's markers come with its prefab but must not walk with it: carried
// along, every marker would stay as far ahead as it started and the walker
// would never reach its second one.
TEST(BossCourse, AWalkerReachesMarkersThatStayWhereThePrefabPutThem) {
    auto w = arenaWorld("ARENA_BOSS_23");
    w->setInputSource(std::make_shared<app::Autopilot>(*w));  // a finger down: the game at full speed
    ASSERT_TRUE(w->loadSceneNow("ARENA_BOSS_23"));
    eng::SceneObject* boss = nullptr;
    for (int i = 0; i < 60 * 30 && !boss; ++i) {
        w->frame(1.0f / 60.0f);
        boss = w->find("BOSS_23");
    }
    ASSERT_TRUE(boss);
    w->frame(1.0f / 60.0f);
    eng::SceneObject* second = w->find("target02");
    ASSERT_TRUE(second);
    const eng::Vec3 markerAt = second->transform().position();
    const eng::Vec3 bossAt = boss->transform().position();
    bool pastSecond = false;
    for (int i = 0; i < 60 * 6 && !pastSecond; ++i) {
        w->frame(1.0f / 60.0f);
        pastSecond = boss->getComponent<BOSS_23>()->BS23 == BOSS23_STATE::T3;
    }
    EXPECT_TRUE(pastSecond);
    EXPECT_GT(glm::length(boss->transform().position() - bossAt), 1.0f);
    EXPECT_LT(glm::length(second->transform().position() - markerAt), 1e-4f);
}
