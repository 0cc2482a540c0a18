// Stage 1 flown from take-off to its end: with the autopilot it is cleared and
// the save file holds the progress, the star and the payout; with a pilot that
// never dodges the plane is lost and only the payout changes; and a run with
// the same seed and scripted input dumps the same world twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "data/player_data.h"
#include "enemies/trackers.h"
#include "stage/payout.h"
#include "tests/e2e/stage_run.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr float kStageOneCoinLevel = 1;  // EP_COIN_PLUS of normal stage 1
constexpr float kInitialCoins = 400;     // the code's initial record

fs::path dataDir(const std::string& name) {
    return testdirs::kept("e2e_" + name);
}

data::PlayerData savedRecord(const fs::path& dir) {
    const std::string text = testdirs::readText(dir / "save");
    std::string error;
    auto rec = data::recordFromJson(text, &error);
    EXPECT_TRUE(rec.has_value()) << "save file: " << error << " text: " << text.substr(0, 200);
    return rec.value_or(data::PlayerData{});
}

int starsOf(const data::PlayerData& r) {
    int n = 0;
    for (auto* row : {&r.ST_CLEAR_1_NUMBER, &r.ST_CLEAR_2_NUMBER, &r.ST_CLEAR_3_NUMBER, &r.ST_CLEAR_4_NUMBER,
                      &r.H_ST_CLEAR_1_NUMBER, &r.H_ST_CLEAR_2_NUMBER, &r.H_ST_CLEAR_3_NUMBER, &r.H_ST_CLEAR_4_NUMBER})
        for (int v : *row) n += v;
    return n;
}

// What flew: the spawned planes' kinds, seen during the flight.
struct Crew {
    bool mainIsPlaneOne = false;
    bool wingFlew = false;
    float fullEnergy = 0;
    float gunsTurned = 0;  // furthest a turret's gun group turned from straight back, degrees
};

e2e::StageRun fly(const std::string& name, bool dodge, Crew* crew) {
    app::AutopilotSettings pilot;
    pilot.dodge = dodge;
    return e2e::flyStage(SKY_ASSET_DIR, dataDir(name), pilot, 1.0f / 60.0f, 300, "A_STAGE_1", [crew](eng::World& w) {
        if (eng::SceneObject* p = w.find("PLAYER_PLANE_0(Clone)"))
            if (PP_ENERGY* e = p->getComponent<PP_ENERGY>()) {
                crew->mainIsPlaneOne = e->PP_01 && !e->PP_02;
                crew->fullEnergy = e->PP_FULL_ENEGY;
            }
        if (eng::SceneObject* m = w.find("MINI_PLAYER_PLANE_0(Clone)"))
            crew->wingFlew = crew->wingFlew || m->getComponent<PP_ENERGY_MINI>() != nullptr;
        for (const EP_LOOKAT* guns : w.liveComponentsOf<EP_LOOKAT>()) {
            const eng::Vec3 f = guns->transform().forward();
            crew->gunsTurned = std::max(crew->gunsTurned, glm::degrees(std::acos(std::clamp(-f.z, -1.0f, 1.0f))));
        }
    });
}

}  // namespace

TEST(StageOne, TheAutopilotClearsItFromAFreshDataDirectory) {
    Crew crew;
    const e2e::StageRun run = fly("clear", true, &crew);
    ASSERT_EQ(run.outcome, e2e::Outcome::Cleared) << "ended at " << run.endTime << " s, lowest energy " << run.lowestEnergy;
    EXPECT_LT(run.endTime, 200.0f);
    EXPECT_GT(run.endTime, 90.0f);  // every wave and the boss were flown, not skipped
    EXPECT_TRUE(run.bossSeen);
    EXPECT_TRUE(crew.mainIsPlaneOne);
    EXPECT_TRUE(crew.wingFlew);
    EXPECT_FLOAT_EQ(crew.fullEnergy, 100);  // an untouched plane 1, level 0
    EXPECT_GE(run.highestPowerLevel, 2);   // the power item was taken
    EXPECT_GT(crew.gunsTurned, 20) << "the turrets turn toward the plane";
    EXPECT_GT(run.scoreAtEnd, 0);

    run.world->storage().flush();  // saves are written off the frame
    const data::PlayerData rec = savedRecord(dataDir("clear"));
    EXPECT_EQ(rec.FINAL_NUM, 1);
    EXPECT_EQ(rec.ST_CLEAR_1_NUMBER[1], 1);
    EXPECT_GE(rec.STAR_TOTAL, 1);
    EXPECT_EQ(rec.STAR_TOTAL, starsOf(rec));
    const float paid = stage::payoutFor(run.scoreAtEnd, kStageOneCoinLevel, false, 0);
    EXPECT_NEAR(rec.coin, kInitialCoins + paid, 1e-3f);
    EXPECT_EQ(rec.TOTAL_SCORE, static_cast<std::int32_t>(run.scoreAtEnd));
    EXPECT_EQ(rec.PP_NUMBER, 1);
    EXPECT_EQ(rec.MINI_PP_NUMBER, 1);
    EXPECT_EQ(rec.PP02_LV, 2);
}

TEST(StageOne, APilotWhoNeverDodgesIsLostAndOnlyPaidOut) {
    Crew crew;
    const e2e::StageRun run = fly("careless", false, &crew);
    ASSERT_EQ(run.outcome, e2e::Outcome::Lost) << "ended at " << run.endTime << " s";
    EXPECT_TRUE(crew.mainIsPlaneOne);
    EXPECT_FLOAT_EQ(crew.fullEnergy, 100);
    eng::World& w = *run.world;
    for (int i = 0; i < 60; ++i) w.frame(1.0f / 60.0f);  // the loss sequence ends
    EXPECT_EQ(w.find("PLAYER_PLANE_0(Clone)"), nullptr);
    EXPECT_EQ(w.find("MINI_PLAYER_PLANE_0(Clone)"), nullptr);
    EXPECT_EQ(w.find("MISSION_CLEAR"), nullptr);
    EXPECT_NE(w.find("DEAD_PANNEL"), nullptr);

    w.storage().flush();
    const data::PlayerData rec = savedRecord(dataDir("careless"));
    EXPECT_EQ(rec.FINAL_NUM, 0);
    EXPECT_EQ(rec.STAR_TOTAL, 0);
    EXPECT_EQ(starsOf(rec), 0);
    const float paid = stage::payoutFor(run.scoreAtEnd, kStageOneCoinLevel, false, 0);
    EXPECT_GT(paid, 0);
    EXPECT_NEAR(rec.coin, kInitialCoins + paid, 1e-3f);
    EXPECT_EQ(rec.TOTAL_SCORE, static_cast<std::int32_t>(run.scoreAtEnd));
}

// Hit after hit leaves the plane a little higher on the screen for the same finger; a pilot that
// never dodges, in a plane that lasts (plane 1 at level 2, wing plane 8 at level 28), had its finger
// pinned at the bottom edge and the plane parked beyond the boss's front row, where neither could
// hit the other, for good. Taking a new grip, it ends the stage like any other run.
TEST(StageOne, ACarelessPilotWhoseFingerReachesTheScreenEdgeStillEndsTheStage) {
    auto world = e2e::makeStageWorld(SKY_ASSET_DIR, dataDir("careless_edge"));
    eng::World& w = *world;
    ASSERT_TRUE(w.storage().writeText("save", R"({"PP_NUMBER":1,"MINI_PP_NUMBER":8,"PP01_LV":2,"MINI_PP08_LV":28})"));
    app::AutopilotSettings pilot;
    pilot.dodge = false;
    w.setInputSource(std::make_shared<app::Autopilot>(w, pilot));
    ASSERT_TRUE(w.loadSceneNow("A_STAGE_1"));
    const e2e::StageRun run = e2e::flyLoaded(w, 1.0f / 60.0f, 300);
    EXPECT_NE(run.outcome, e2e::Outcome::Running) << "still going after " << run.endTime << " s";
    EXPECT_TRUE(run.bossSeen);
}

namespace {

struct AppRun {
    int code = -1;
    std::string dump;
    std::string out;
};

// Both runs use the same directories (the store's path is part of the dump), one after the other.
AppRun runStage(const std::string& name, const fs::path& input) {
    const fs::path dir = dataDir("replay");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / (name + ".json");
    const std::string cmd = std::string(SKY_APP) + " --headless --scene A_STAGE_1 --seed 7 --frames 2400 --dt 0.033333 " +
                            "--input " + input.string() + " --data-dir " + (dir / "data").string() + " --dump " +
                            dump.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testdirs::readText(dump), testdirs::readText(dir / "out.txt")};
}

}  // namespace

TEST(StageOne, TheSameSeedAndInputReplayToTheSameDump) {
    // A finger that presses, sweeps left and right and lifts now and then.
    const fs::path input = dataDir("replay_input") += ".json";
    {
        std::ofstream out(input);
        out << "[";
        bool first = true;
        auto event = [&](int frame, const char* kind, float x, float y) {
            out << (first ? "" : ",") << "{\"frame\":" << frame << ",\"pointer\":\"" << kind << "\",\"x\":" << x
                << ",\"y\":" << y << "}";
            first = false;
        };
        event(5, "down", 292, 880);
        for (int f = 6; f < 2400; f += 3) {
            if (f % 600 == 0) {
                event(f, "up", 292, 880);
                event(f + 2, "down", 292, 880);
                continue;
            }
            event(f, "move", 292 + 200 * std::sin(f * 0.02f), 880 - 60 * std::sin(f * 0.005f));
        }
        out << "]";
    }
    const AppRun a = runStage("a", input);
    const AppRun b = runStage("b", input);
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0) << b.out;
    ASSERT_GT(a.dump.size(), 1000u);
    EXPECT_NE(a.dump.find("\"COIN_SCORE\""), std::string::npos);
    EXPECT_NE(a.dump.find("WAVE_3A"), std::string::npos);
    EXPECT_TRUE(a.dump == b.dump) << "the two dumps differ";
}
