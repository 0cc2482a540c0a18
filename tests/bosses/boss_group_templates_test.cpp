// Each boss template fought in a small arena placed the way a stage places it
// (the boss holder, its spawner, the rig hold, stage 1's furniture), flown by
// the autopilot in a mid-level plane: the arena loads cleanly, the shots bring
// down every part the boss watches, and its finale hands over to the clear,
// or, for the gate, lets the rig fly on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "data/player_data.h"
#include "enemies/ep_energy.h"
#include "engine/engine.h"
#include "game/game.h"
#include "stage/main_ctrl.h"
#include "tests/temp_dir.h"

namespace {

enum class End { Clear, FliesOn };

struct Fight {
    const char* arena;
    const char* boss;                    // the template under test, as the stage names it
    std::vector<std::string> endurance;  // parts whose fall the boss waits for
    End end = End::Clear;
    float fixedLength = 0;               // a timed fight ends this long after the boss woke, whatever is shot
    std::vector<std::string> companionParts = {};  // a boss without endurance: its parts are only to be hit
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

eng::SceneObject* rootNamed(eng::World& w, const std::string& name) {
    for (auto& r : w.roots())
        if (eng::SceneObject* hit = findUnder(*r, name)) return hit;
    return nullptr;
}

// A plane a player has upgraded for a while: what the campaign's middle stages expect.
constexpr int kMidLevel = 12;

std::unique_ptr<eng::World> arenaWorld(const std::string& name) {
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, std::string(SKY_TEST_DIR) + "/assets"};
    s.dataDir = testdirs::fresh("boss_arena_" + name);
    data::PlayerData rec = data::initialRecord();
    rec.PP01_LV = kMidLevel;
    rec.MINI_PP01_LV = kMidLevel;
    rec.LANGUAGE = 1;
    std::ofstream(s.dataDir / "save") << data::recordToJson(rec);
    auto w = std::make_unique<eng::World>(s);
    game::registerComponents(w->registry());
    return w;
}

struct Outcome {
    bool lost = false, cleared = false, flewOn = false, gateShut = false;
    float rigMoved = 0;  // units the rig flew in the two seconds after the gate opened
    float woke = -1, ended = -1;  // game seconds
    std::vector<std::string> standing;  // endurance parts still there at the end
    std::vector<std::string> untouched;  // companion parts never hit
    std::vector<std::string> errors;
};

Outcome fight(const Fight& f, float maxSeconds) {
    Outcome out;
    eng::LogSink previous = eng::setLogSink([&](eng::LogLevel level, std::string_view line) {
        // An arena is not a numbered stage: the clear says so and pays out without stars.
        if (level == eng::LogLevel::Error && line.find("outside the stage tables") == std::string_view::npos)
            out.errors.emplace_back(line);
    });
    auto world = arenaWorld(f.arena);
    eng::World& w = *world;
    w.setInputSource(std::make_shared<app::Autopilot>(w, app::AutopilotSettings{}));
    EXPECT_TRUE(w.loadSceneNow(f.arena));

    eng::SceneObject* boss = rootNamed(w, f.boss);
    EXPECT_TRUE(boss) << f.boss;
    std::vector<std::pair<std::string, eng::Ref<eng::SceneObject>>> parts;
    for (const std::string& n : f.endurance) {
        eng::SceneObject* p = boss ? findUnder(*boss, n) : nullptr;
        EXPECT_TRUE(p && p->getComponent<EP_ENERGY>()) << f.boss << " has no destructible " << n;
        parts.emplace_back(n, eng::Ref<eng::SceneObject>(p));
    }
    std::vector<std::pair<std::string, eng::Ref<EP_ENERGY>>> companions;
    std::vector<float> companionEnergy;
    for (const std::string& n : f.companionParts) {  // "COMPANION/PART"
        eng::SceneObject* owner = rootNamed(w, n.substr(0, n.find('/')));
        eng::SceneObject* p = owner ? findUnder(*owner, n.substr(n.find('/') + 1)) : nullptr;
        EP_ENERGY* e = p ? p->getComponent<EP_ENERGY>() : nullptr;
        EXPECT_TRUE(e) << f.boss << " has no destructible " << n;
        companions.emplace_back(n, eng::Ref<EP_ENERGY>(e));
        companionEnergy.push_back(-1);
    }
    std::vector<bool> hit(companions.size(), false);

    eng::Ref<eng::SceneObject> bossRef(boss);
    bool held = false;
    for (int frame = 0; frame < std::lround(maxSeconds * 60) && boss; ++frame) {
        w.frame(1.0f / 60.0f);
        const float now = w.time().time;
        if (out.woke < 0 && bossRef != nullptr && bossRef->activeInHierarchy()) out.woke = now;
        for (std::size_t i = 0; i < companions.size(); ++i) {
            if (companions[i].second == nullptr) {
                hit[i] = true;
                continue;
            }
            const float e = companions[i].second->EP_ENEGY;
            if (companionEnergy[i] >= 0 && e < companionEnergy[i]) hit[i] = true;
            companionEnergy[i] = e;
        }
        auto* rig = w.find("MAIN_CTRL") ? w.find("MAIN_CTRL")->getComponent<MAIN_CTRL>() : nullptr;
        if (rig && rig->Speed == 0) held = true;
        out.lost = w.find("DEAD_PANNEL") != nullptr;
        out.cleared = w.find("MISSION_CLEAR_IMG") != nullptr;
        out.flewOn = held && rig && std::abs(rig->Speed - 1.3f) < 1e-4f;
        if (out.lost || out.cleared || (f.end == End::FliesOn && out.flewOn)) {
            out.ended = now;
            break;
        }
    }
    if (out.flewOn) {  // the gate is gone and the rig really moves on
        eng::SceneObject* gate = findUnder(*boss, "WALL");
        out.gateShut = gate && gate->activeInHierarchy();
        const float z = w.find("MAIN_CTRL")->transform().position().z;
        for (int i = 0; i < 120; ++i) w.frame(1.0f / 60.0f);
        out.rigMoved = w.find("MAIN_CTRL")->transform().position().z - z;
        out.cleared = w.find("MISSION_CLEAR_IMG") != nullptr;
    }
    for (auto& [n, p] : parts)
        if (p != nullptr) out.standing.push_back(n);
    for (std::size_t i = 0; i < companions.size(); ++i)
        if (!hit[i]) out.untouched.push_back(companions[i].first);
    eng::setLogSink(previous);
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

}  // namespace

const Fight kFights[] = {
    {"BOSS_ARENA_004", "BOSS_004", names("WP", 1, 8) + std::vector<std::string>{"part1", "part2", "part3"}},
    {"BOSS_ARENA_019", "BOSS_019", names("WP", 1, 16)},
    {"BOSS_ARENA_022", "BOSS_022", {"CORE"}},
    {"BOSS_ARENA_023", "BOSS_023", names("WP", 1, 5)},
    {"BOSS_ARENA_026", "BOSS_026", {"SIDE", "CENTER"}},
    {"BOSS_ARENA_028", "BOSS_028", names("WP", 1, 9), End::FliesOn},
    {"BOSS_ARENA_032", "BOSS_032", names("WP", 1, 20)},
    {"BOSS_ARENA_033", "BOSS_033", names("WP", 1, 12)},
    // The two bosses without a fight of their own stand beside one that ends the stage.
    {"BOSS_ARENA_034", "BOSS_033", names("WP", 1, 12), End::Clear, 0, {"BOSS_034/WP1", "BOSS_034/WP2"}},
    {"BOSS_ARENA_039", "BOSS_039", names("WP", 1, 5)},
    {"BOSS_ARENA_07", "BOSS_11", names("WP", 1, 3), End::Clear, 0, {"BOSS_07/WP1", "BOSS_07/WP4"}},
    {"BOSS_ARENA_11", "BOSS_11", names("WP", 1, 3)},
    {"BOSS_ARENA_30", "BOSS_30", names("WP", 1, 20)},
    {"BOSS_ARENA_43", "BOSS_43", names("WP", 1, 9)},
    {"BOSS_ARENA_49", "BOSS_49", names("PART_", 1, 31) + std::vector<std::string>{"BODY_ENERGY"}},
    {"BOSS_ARENA_99", "BOSs_99", {"WP1", "WP5", "WP6", "WP7", "WP11", "WP12", "WP13"}},
    {"BOSS_ARENA_CRYSTAL", "BOSS_CRYSTAL", {}, End::Clear, 53},
};

class BossTemplates : public ::testing::TestWithParam<Fight> {};

TEST_P(BossTemplates, FoughtDownInItsArenaAndHandsOverToTheStage) {
    const Fight& f = GetParam();
    const Outcome o = fight(f, 200);
    EXPECT_TRUE(o.errors.empty()) << joined(o.errors);
    ASSERT_GE(o.woke, 0) << "the spawner never woke " << f.boss;
    const float length = (o.ended >= 0 ? o.ended : o.woke + 200) - o.woke;
    EXPECT_FALSE(o.lost) << "the plane was lost " << length << " s into the fight";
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
        EXPECT_LT(length, 150.0f);
    std::printf("%s: fight %.1f s of game time\n", f.arena, length);
}

INSTANTIATE_TEST_SUITE_P(Arenas, BossTemplates, ::testing::ValuesIn(kFights),
                         [](const ::testing::TestParamInfo<Fight>& i) { return std::string(i.param.arena).substr(11); });
