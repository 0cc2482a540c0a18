// Every boss prefab, placed in a small arena the way a stage places it (stage
// 1's rig, player, clear panel and ground; the boss holder, the spawner that
// wakes the boss and the rig hold), fought by the autopilot: the arena loads
// without a complaint, the parts fall to the player's shots, the last fall hands
// the stage to the clear (or, for a mid-stage boss, lets the rig fly on), and
// the fight neither kills the pilot nor drags on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "bosses/boss_23.h"
#include "data/player_data.h"
#include "enemies/ep_energy.h"
#include "engine/engine.h"
#include "game/game.h"
#include "stage/main_ctrl.h"
#include "stage/pp_energy.h"
#include "tests/temp_dir.h"

namespace {

enum class End { Clear, FliesOn };

// The pilots the bosses are tuned for: the part-phase bosses a plane and wing upgraded for a
// while, the moving ones a plane upgraded halfway through the campaign, its wing never.
struct Pilot {
    int plane, wing;  // upgrade levels of plane 1 and wing plane 1
};
constexpr Pilot kMidLevel{12, 12};
constexpr Pilot kHalfwayLevel{10, 0};
// The bosses of the campaign's last chapters stand longer, tuned for a plane upgraded that far.
constexpr Pilot kLateLevel{20, 20};
// A fight the autopilot needs longer for than this is tuned too hard.
constexpr float kLongestFight = 150;
constexpr float kMaxSeconds = 220;

struct Fight {
    const char* arena;
    const char* boss;                    // the boss that ends the fight, as the stage names it
    Pilot pilot;
    End end = End::Clear;
    std::vector<std::string> endurance = {};       // parts whose fall the boss waits for
    float fixedLength = 0;                         // a timed fight ends this long after the boss woke
    std::vector<std::string> companionParts = {};  // "COMPANION/PART": a boss without a fight, its parts only to be hit
};

void PrintTo(const Fight& f, std::ostream* os) { *os << f.arena; }

std::vector<std::string> names(const char* prefix, int first, int last) {
    std::vector<std::string> v;
    for (int i = first; i <= last; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

eng::SceneObject* findUnder(eng::SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (eng::SceneObject* hit = findUnder(*root.children()[i].get(), name)) return hit;
    return nullptr;
}

// Finds asleep objects too, which World::find does not.
eng::SceneObject* rootNamed(eng::World& w, const std::string& name) {
    for (auto& r : w.roots())
        if (eng::SceneObject* hit = findUnder(*r, name)) return hit;
    return nullptr;
}

std::unique_ptr<eng::World> arenaWorld(const std::string& scene, Pilot pilot) {
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, std::string(SKY_TEST_DIR) + "/assets"};
    s.dataDir = testdirs::fresh("boss_arena_" + scene);
    data::PlayerData rec = data::initialRecord();
    rec.PP01_LV = pilot.plane;
    rec.MINI_PP01_LV = pilot.wing;
    rec.LANGUAGE = 1;
    std::ofstream(s.dataDir / "save") << data::recordToJson(rec);
    auto w = std::make_unique<eng::World>(s);
    game::registerComponents(w->registry());
    w->setInputSource(std::make_shared<app::Autopilot>(*w));  // a finger down: the game at full speed
    return w;
}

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

struct Outcome {
    bool loaded = false, partHit = false, held = false, lost = false, cleared = false, flewOn = false,
         gateShut = false;
    float rigMoved = 0;           // units the rig flew in the two seconds after it was let go
    float woke = -1, ended = -1;  // game seconds
    float energyLeft = -1;        // the plane's, in percent, at the end
    std::vector<std::string> standing;   // endurance parts still there at the end
    std::vector<std::string> untouched;  // companion parts never hit
};

MAIN_CTRL* rigOf(eng::World& w) {
    eng::SceneObject* rig = w.find("MAIN_CTRL");
    return rig ? rig->getComponent<MAIN_CTRL>() : nullptr;
}

Outcome fight(const Fight& f) {
    Outcome out;
    auto world = arenaWorld(f.arena, f.pilot);
    eng::World& w = *world;
    out.loaded = w.loadSceneNow(f.arena);
    eng::SceneObject* boss = out.loaded ? rootNamed(w, f.boss) : nullptr;
    EXPECT_TRUE(boss) << f.boss;
    if (!boss) return out;
    eng::Ref<eng::SceneObject> bossRef(boss);

    std::vector<std::pair<std::string, eng::Ref<eng::SceneObject>>> parts;
    for (const std::string& n : f.endurance) {
        eng::SceneObject* p = findUnder(*boss, n);
        EXPECT_TRUE(p && p->getComponent<EP_ENERGY>()) << f.boss << " has no destructible " << n;
        parts.emplace_back(n, eng::Ref<eng::SceneObject>(p));
    }
    struct Watched {
        std::string name;
        eng::Ref<EP_ENERGY> energy;
        float last = -1;
        bool hit = false;
    };
    std::vector<Watched> companions;
    for (const std::string& n : f.companionParts) {
        eng::SceneObject* owner = rootNamed(w, n.substr(0, n.find('/')));
        eng::SceneObject* p = owner ? findUnder(*owner, n.substr(n.find('/') + 1)) : nullptr;
        EP_ENERGY* e = p ? p->getComponent<EP_ENERGY>() : nullptr;
        EXPECT_TRUE(e) << f.boss << " has no destructible " << n;
        companions.push_back({n, eng::Ref<EP_ENERGY>(e)});
    }

    float lastSum = -1;
    for (int frame = 0; frame < std::lround(kMaxSeconds * 60); ++frame) {
        w.frame(1.0f / 60.0f);
        const float now = w.time().time;
        const bool awake = bossRef != nullptr && bossRef->activeInHierarchy();
        if (out.woke < 0 && awake) out.woke = now;
        if (awake && !out.partHit) {
            float sum = 0;
            for (EP_ENERGY* e : bossRef->getComponentsInChildren<EP_ENERGY>()) sum += e->EP_ENEGY;
            if (lastSum >= 0 && sum < lastSum) out.partHit = true;
            lastSum = sum;
        }
        for (Watched& c : companions) {
            if (c.energy == nullptr) {
                c.hit = true;
                continue;
            }
            if (c.last >= 0 && c.energy->EP_ENEGY < c.last) c.hit = true;
            c.last = c.energy->EP_ENEGY;
        }
        MAIN_CTRL* rig = rigOf(w);
        if (out.woke >= 0 && rig && rig->Speed == 0) out.held = true;
        out.lost = w.find("DEAD_PANNEL") != nullptr;
        out.cleared = w.find("MISSION_CLEAR_IMG") != nullptr;
        out.flewOn = out.held && rig && std::abs(rig->Speed - 1.3f) < 1e-4f;
        if (out.lost || out.cleared || (f.end == End::FliesOn && out.flewOn)) {
            out.ended = now;
            if (eng::SceneObject* plane = w.find("PLAYER_PLANE_0(Clone)"))
                if (auto* e = plane->getComponent<PP_ENERGY>()) out.energyLeft = 100 * e->PP_ENEGY / e->PP_FULL_ENEGY;
            break;
        }
    }
    if (out.flewOn) {  // the gate is gone and the rig really moves on
        eng::SceneObject* gate = bossRef != nullptr ? findUnder(*bossRef, "WALL") : nullptr;
        out.gateShut = gate && gate->activeInHierarchy();
        const float z = w.find("MAIN_CTRL")->transform().position().z;
        for (int i = 0; i < 120; ++i) w.frame(1.0f / 60.0f);
        out.rigMoved = w.find("MAIN_CTRL")->transform().position().z - z;
        out.cleared = w.find("MISSION_CLEAR_IMG") != nullptr;
    }
    for (auto& [n, p] : parts)
        if (p != nullptr) out.standing.push_back(n);
    for (const Watched& c : companions)
        if (!c.hit) out.untouched.push_back(c.name);
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

const Fight kFights[] = {
    // part groups
    {"BOSS_ARENA_004", "BOSS_004", kMidLevel, End::Clear, names("WP", 1, 8) + std::vector<std::string>{"part1", "part2", "part3"}},
    {"BOSS_ARENA_019", "BOSS_019", kMidLevel, End::Clear, names("WP", 1, 16)},
    {"BOSS_ARENA_022", "BOSS_022", kMidLevel, End::Clear, {"CORE"}},
    {"BOSS_ARENA_023", "BOSS_023", kMidLevel, End::Clear, names("WP", 1, 5)},
    {"BOSS_ARENA_026", "BOSS_026", kMidLevel, End::Clear, {"SIDE", "CENTER"}},
    {"BOSS_ARENA_028", "BOSS_028", kMidLevel, End::FliesOn, names("WP", 1, 9)},
    {"BOSS_ARENA_032", "BOSS_032", kMidLevel, End::Clear, names("WP", 1, 20)},
    {"BOSS_ARENA_033", "BOSS_033", kMidLevel, End::Clear, names("WP", 1, 12)},
    // the two bosses without a fight of their own stand beside one that ends the stage
    {"BOSS_ARENA_034", "BOSS_033", kMidLevel, End::Clear, names("WP", 1, 12), 0, {"BOSS_034/WP1", "BOSS_034/WP2"}},
    {"BOSS_ARENA_039", "BOSS_039", kMidLevel, End::Clear, names("WP", 1, 5)},
    {"BOSS_ARENA_07", "BOSS_11", kLateLevel, End::Clear, names("WP", 1, 3), 0, {"BOSS_07/WP1", "BOSS_07/WP4"}},
    {"BOSS_ARENA_11", "BOSS_11", kLateLevel, End::Clear, names("WP", 1, 3)},
    {"BOSS_ARENA_30", "BOSS_30", kLateLevel, End::Clear, names("WP", 1, 20)},
    {"BOSS_ARENA_43", "BOSS_43", kMidLevel, End::Clear, names("WP", 1, 9)},
    {"BOSS_ARENA_49", "BOSS_49", kMidLevel, End::Clear, names("PART_", 1, 31) + std::vector<std::string>{"BODY_ENERGY"}},
    {"BOSS_ARENA_99", "BOSs_99", kMidLevel, End::Clear, {"WP1", "WP5", "WP6", "WP7", "WP11", "WP12", "WP13"}},
    {"BOSS_ARENA_CRYSTAL", "BOSS_CRYSTAL", kMidLevel, End::Clear, {}, 53},
    // gunships, walkers, trains, animated and turning bosses
    {"BOSS_ARENA_BOSS01", "BOSS01", kHalfwayLevel},
    {"BOSS_ARENA_02", "BOSS_02", kHalfwayLevel},
    {"BOSS_ARENA_031", "BOSS_031", kHalfwayLevel},
    {"BOSS_ARENA_23", "BOSS_23", kHalfwayLevel, End::Clear, {"BODY_ENERGY"}},
    {"BOSS_ARENA_36", "BOSS_36", kLateLevel, End::Clear, {"BODY_ENERGY"}},
    {"BOSS_ARENA_03_01", "BOSS_03_01", kLateLevel},
    {"BOSS_ARENA_17", "BOSS_17", kHalfwayLevel},
    {"BOSS_ARENA_005", "BOSS_005", kHalfwayLevel, End::Clear, {"HEAD"}},
    {"BOSS_ARENA_005_SECOND", "BOSS_005", kHalfwayLevel, End::Clear, {"HEAD"}},
    {"BOSS_ARENA_009", "BOSS_009", kHalfwayLevel},
    {"BOSS_ARENA_009_SECOND", "BOSS_009", kHalfwayLevel},
    {"BOSS_ARENA_042", "BOSS_042", kHalfwayLevel},
    {"BOSS_ARENA_MOON", "BOSS_MOON", kLateLevel},
    {"BOSS_ARENA_06", "BOSS_06", kHalfwayLevel},
    {"BOSS_ARENA_08", "BOSS_08", kHalfwayLevel},
    {"BOSS_ARENA_KING_01", "KING_01", kHalfwayLevel, End::FliesOn},
};

}  // namespace

class BossTemplate : public ::testing::TestWithParam<Fight> {
protected:
    struct Row {
        std::string arena;
        float seconds, energyLeft;
    };
    static std::vector<Row>& table() {
        static std::vector<Row> rows;
        return rows;
    }
    static void TearDownTestSuite() {
        if (table().empty()) return;
        std::printf("%-24s %8s %8s\n", "arena", "game s", "energy");
        for (const Row& r : table()) std::printf("%-24s %8.1f %7.0f%%\n", r.arena.c_str(), r.seconds, r.energyLeft);
        table().clear();
    }
};

TEST_P(BossTemplate, FoughtDownInItsArenaAndHandsOverToTheStage) {
    const Fight& f = GetParam();
    Complaints log;
    const Outcome o = fight(f);
    ASSERT_TRUE(o.loaded) << f.arena;
    EXPECT_TRUE(log.lines.empty()) << joined(log.lines);
    ASSERT_GE(o.woke, 0) << "the spawner never woke " << f.boss;
    const float length = (o.ended >= 0 ? o.ended : o.woke + kMaxSeconds) - o.woke;
    EXPECT_TRUE(o.partHit) << "no shot took energy off " << f.boss;
    ASSERT_FALSE(o.lost) << "the plane was lost " << length << " s into the fight";
    if (f.end == End::Clear) {
        EXPECT_TRUE(o.cleared) << "after " << length << " s";
    } else {
        EXPECT_TRUE(o.flewOn && !o.cleared && !o.gateShut) << "after " << length << " s";
        EXPECT_GT(o.rigMoved, 1.3f);
    }
    EXPECT_TRUE(o.standing.empty()) << "still standing: " << joined(o.standing);
    EXPECT_TRUE(o.untouched.empty()) << "never hit: " << joined(o.untouched);
    if (f.fixedLength > 0)
        EXPECT_NEAR(length, f.fixedLength, 2.0f);
    else
        EXPECT_LT(length, kLongestFight);
    std::printf("%s (%s): fight %.1f s of game time, energy left %.0f %%\n", f.arena, f.boss, length, o.energyLeft);
    table().push_back({f.arena, length, o.energyLeft});
}

INSTANTIATE_TEST_SUITE_P(Arenas, BossTemplate, ::testing::ValuesIn(kFights),
                         [](const ::testing::TestParamInfo<Fight>& i) { return std::string(i.param.arena).substr(11); });

// The walker's markers come with its prefab but must not walk with it: carried
// along, every marker would stay as far ahead as it started and the walker
// would never reach its second one.
TEST(BossCourse, AWalkerReachesMarkersThatStayWhereThePrefabPutThem) {
    auto w = arenaWorld("BOSS_ARENA_23", kHalfwayLevel);
    ASSERT_TRUE(w->loadSceneNow("BOSS_ARENA_23"));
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
