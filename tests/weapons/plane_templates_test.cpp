// Every plane template flown through the stage's plane spawner at every power
// level, against a wall that takes any number of hits: it must load cleanly,
// fire more at each level, and hurt the wall more at each level; planes that
// open later must outgun the earlier ones.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "enemies/ep_energy.h"
#include "stage/pp_energy.h"
#include "weapons/pp_missle_pool.h"
#include "tests/game_world.h"

namespace {

struct Flight {
    float damage = 0;                  // energy the wall lost
    std::map<std::string, int> shots;  // shots leaving a muzzle, by the shot's object name
    std::string model;                 // model node of the copy flown
    std::string log;

    int totalShots() const {
        int n = 0;
        for (const auto& [name, count] : shots) n += count;
        return n;
    }
    std::set<std::string> kinds() const {
        std::set<std::string> out;
        for (const auto& [name, count] : shots) out.insert(name);
        return out;
    }
};

struct Choice {
    bool wing;
    int number;
};

std::string planeName(const Choice& c) {
    const std::string n = c.number < 10 ? "0" + std::to_string(c.number) : std::to_string(c.number);
    return (c.wing ? "MINI_PP" : "PP") + n;
}

std::string modelOf(eng::SceneObject* copy) {
    if (!copy) return "";
    eng::Renderer* r = copy->getComponentInChildren<eng::Renderer>();
    return r ? r->modelNode : "";
}


// Keeps the plane's launchers of one kind of shot ("beam" for the lasers) from firing.
void silence(eng::SceneObject& plane, const std::string& kind) {
    for (PP_MISSLE_0* l : plane.getComponentsInChildren<PP_MISSLE_0>(true))
        if (l->missle && l->missle->name() == kind) l->setEnabled(false);
    if (kind == "beam")
        for (PP_MISSLE_0_HIDE* l : plane.getComponentsInChildren<PP_MISSLE_0_HIDE>(true)) l->object().setActive(false);
}

// Flies one plane for three seconds at a power level, with the record's upgrade level and difficulty,
// and, when named, one kind of its shots kept silent.
Flight fly(const Choice& c, int power, int upgrade = 0, int difficulty = 0, const std::string& silent = "") {
    const float seconds = 3;
    eng::LogCapture log;
    auto w = gametest::makeWorld("planes_" + planeName(c));
    std::string record = "{\"PP_NUMBER\":" + std::to_string(c.wing ? 1 : c.number) +
                         ",\"MINI_PP_NUMBER\":" + std::to_string(c.wing ? c.number : 99) +
                         ",\"Stage_difficulty\":" + std::to_string(difficulty);
    if (c.number < 99) record += ",\"" + planeName(c) + "_LV\":" + std::to_string(upgrade);
    record += "}";
    EXPECT_TRUE(w->storage().writeText("save", record));
    EXPECT_TRUE(w->loadSceneNow("PLANES_RANGE"));
    gametest::frames(*w, 8);  // spawned 0.1 s after the start

    Flight f;
    eng::SceneObject* main = w->find("PLAYER_PLANE_0(Clone)");
    eng::SceneObject* wing = w->find("MINI_PLAYER_PLANE_0(Clone)");
    if (c.wing) {
        if (main) main->setActive(false);  // the wing plane's own shots only
        f.model = modelOf(wing);
        if (auto* e = wing ? wing->getComponent<PP_ENERGY_MINI>() : nullptr) {
            e->POW_LV = e->POW_LV_PLUS = power;
            e->startSequence("POW_LV_PATTEN1");
        }
    } else {
        EXPECT_EQ(wing, nullptr);
        f.model = modelOf(main);
        if (auto* e = main ? main->getComponent<PP_ENERGY>() : nullptr) {
            e->POW_LV = e->POW_LV_PLUS = power;
            e->startSequence("POW_LV_PATTEN1");
        }
    }
    gametest::frames(*w, 6);  // the mounts switch a moment after the power changes
    if (eng::SceneObject* flown = c.wing ? wing : main; flown && !silent.empty()) silence(*flown, silent);

    EP_ENERGY* wall = gametest::componentOn<EP_ENERGY>(*w, "WALL");
    const float before = wall ? wall->EP_ENEGY : 0;
    // A pooled launcher restarts its clock at each shot; a beam is switched on for each pulse.
    std::unordered_map<const PP_MISSLE_0*, float> clock;
    std::unordered_map<const PP_MISSLE_0_HIDE*, bool> beamOn;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        w->frame(gametest::kFrame);
        for (PP_MISSLE_0* l : w->liveComponentsOf<PP_MISSLE_0>()) {
            auto [it, fresh] = clock.try_emplace(l, l->Shotrate);
            if (!fresh && l->Shotrate < it->second && l->missle) ++f.shots[l->missle->name()];
            it->second = l->Shotrate;
        }
        for (PP_MISSLE_0_HIDE* l : w->liveComponentsOf<PP_MISSLE_0_HIDE>()) {
            const bool on = l->missle && l->missle->activeSelf();
            if (on && !beamOn[l]) ++f.shots["beam"];
            beamOn[l] = on;
        }
    }
    f.damage = wall ? before - wall->EP_ENEGY : 0;
    f.log = log.text();
    return f;
}

const int kMains[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99, 999};
const int kWings[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

std::vector<Choice> everyPlane() {
    std::vector<Choice> out;
    for (int n : kMains) out.push_back({false, n});
    for (int n : kWings) out.push_back({true, n});
    return out;
}

}  // namespace

TEST(PlaneTemplates, EveryPlaneFiresMoreAndHitsHarderAtEachPowerLevel) {
    for (const Choice& c : everyPlane()) {
        SCOPED_TRACE(planeName(c));
        Flight last;
        for (int power = 1; power <= 6; ++power) {
            SCOPED_TRACE("power level " + std::to_string(power));
            const Flight f = fly(c, power);
            EXPECT_EQ(f.model, planeName(c));
            EXPECT_EQ(f.log.find("rror"), std::string::npos) << f.log;
            EXPECT_EQ(f.log.find("not found"), std::string::npos) << f.log;
            EXPECT_GT(f.damage, last.damage * 1.05f) << "a level up must be felt";
            EXPECT_GT(f.totalShots(), last.totalShots());
            for (const std::string& kind : last.kinds()) EXPECT_TRUE(f.kinds().count(kind)) << kind << " stopped firing";
            last = f;
        }
    }
}

// Each kind of shot a plane fires at its top level hits: without it the wall is hurt less.
TEST(PlaneTemplates, EveryKindOfShotHurtsTheTarget) {
    for (const Choice& c : everyPlane()) {
        SCOPED_TRACE(planeName(c));
        const Flight all = fly(c, 6);
        for (const std::string& kind : all.kinds()) {
            const Flight without = fly(c, 6, 0, 0, kind);
            EXPECT_EQ(without.shots.count(kind), 0u) << kind;
            EXPECT_LT(without.damage, all.damage * 0.97f) << kind << " does not hurt";
        }
    }
}

TEST(PlaneTemplates, PlanesThatOpenLaterOutgunTheEarlierOnes) {
    // In the order the stages open them; 99 and 999 are the special planes.
    const std::vector<Choice> mains = {{false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5}, {false, 7},
                                       {false, 8}, {false, 11}, {false, 10}, {false, 99}, {false, 999}};
    const std::vector<Choice> wings = {{true, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5},
                                       {true, 8}, {true, 9}, {true, 10}, {true, 11}};
    for (const auto* order : {&mains, &wings}) {
        for (int power : {1, 6}) {
            float last = 0;
            std::string lastName = "none";
            for (const Choice& c : *order) {
                const float damage = fly(c, power).damage;
                EXPECT_GT(damage, last) << planeName(c) << " against " << lastName << " at power level " << power;
                last = damage;
                lastName = planeName(c);
            }
        }
    }
}

TEST(PlaneTemplates, UpgradesAndHardDifficultyRaiseTheDamage) {
    struct Case {
        Choice plane;
        int upgrade, difficulty;
        float minFactor, maxFactor;  // damage against the same plane at upgrade 0 on normal
    };
    const Case cases[] = {
        {{false, 3}, 5, 0, 1.4f, 1.7f},  // (1 + 1/11.5)^5 = 1.52
        {{false, 10}, 5, 0, 1.4f, 1.7f},
        {{true, 11}, 5, 0, 1.4f, 1.7f},
        {{false, 6}, 5, 0, 0.99f, 1.01f},   // plane 6 has no level
        {{false, 99}, 0, 1, 2.0f, 3.01f},   // tripled guns on hard
        {{false, 999}, 0, 1, 2.0f, 3.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(planeName(c.plane));
        const float base = fly(c.plane, 6).damage;
        const float raised = fly(c.plane, 6, c.upgrade, c.difficulty).damage;
        EXPECT_GE(raised, base * c.minFactor);
        EXPECT_LE(raised, base * c.maxFactor);
    }
}

// The clear panel of the stages presents the plane a stage opens, on that stage's first clear only.
TEST(PlaneTemplates, TheClearPanelPresentsThePlaneItsStageOpens) {
    struct Case {
        const char* stage;
        int finalNum;       // progress before the clear
        const char* shown;  // model of the presented plane, or "" for none
    };
    const Case cases[] = {
        {"A_STAGE_6", 5, "PP03"},        {"A_STAGE_11", 10, "MINI_PP03"}, {"A_STAGE_14", 13, "PP04"},
        {"A_STAGE_17", 16, "MINI_PP04"}, {"A_STAGE_18", 17, "PP05"},      {"A_STAGE_21", 20, "MINI_PP05"},
        {"A_STAGE_23", 22, "PP07"},      {"A_STAGE_26", 25, "MINI_PP08"}, {"A_STAGE_28", 27, "PP08"},
        {"A_STAGE_30", 29, "MINI_PP09"}, {"A_STAGE_32", 31, "PP11"},      {"A_STAGE_34", 33, "MINI_PP10"},
        {"A_STAGE_36", 35, "PP10"},      {"A_STAGE_38", 37, "MINI_PP11"},
        {"A_STAGE_6", 6, ""},            // cleared before
        {"A_STAGE_7", 6, ""},            // opens nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        eng::LogCapture log;
        auto w = gametest::makeWorld("planes_clear");
        EXPECT_TRUE(w->storage().writeText(
            "save", std::string(R"({"ST_NUMBER_d":")") + c.stage + R"(","FINAL_NUM":)" + std::to_string(c.finalNum) + "}"));
        ASSERT_TRUE(w->loadSceneNow("PLANES_CLEAR"));
        gametest::frames(*w, 2);
        eng::SceneObject* panel = nullptr;
        w->forEachObject([&](eng::SceneObject& o) {
            if (o.name() == "MISSION_CLEAR") panel = &o;
        });
        ASSERT_TRUE(panel);
        panel->setActive(true);
        gametest::frames(*w, 2);
        eng::SceneObject* holder = panel->findChild("GET_TR");
        ASSERT_TRUE(holder);
        std::vector<std::string> shown;
        for (auto& child : holder->children())
            if (!child->destroyed()) shown.push_back(modelOf(child.get()));
        EXPECT_EQ(shown, *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
        if (!shown.empty()) {
            EXPECT_TRUE(holder->child(0)->activeInHierarchy());
        }
        EXPECT_FALSE(log.contains("not found")) << log.text();
    }
}
