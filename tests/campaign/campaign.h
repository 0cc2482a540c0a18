#pragma once
// The whole campaign as a player goes through it, driven from outside the game:
// the executable is run from a fresh data directory with scripted taps computed
// from the scenes' layout (language, hangar, map pages, stage, launch), and the
// autopilot flies each stage and taps through its end panels. Between runs only
// what a player could see is read: the save file, the lobby as it was left and
// the lines the runner prints.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/player_data.h"
#include "engine/engine.h"

namespace campaign {

inline constexpr int kStages = 42;

struct Settings {
    std::filesystem::path game;          // the executable
    std::filesystem::path out;           // data directory, scripts, logs, saves, report
    std::vector<std::string> assetRoots; // extra --assets roots (placeholder stages)
    int lastStage = kStages;
    std::uint64_t seed = 1;
    int maxTries = 8;                    // per stage, each a visit through the lobby
    long maxFramesPerStage = 36000;      // 10 game minutes for one try
};

struct StageResult {
    int stage = 0;
    int tries = 0;           // visits until the clear
    bool cleared = false;
    float gameSeconds = 0;   // of the play that cleared it
    float energy = 0, fullEnergy = 0;
    float score = 0;         // coin score of that play
    float coinsGained = 0;   // what the end panels of its tries paid into the purse
    float purse = 0;         // after the visit
    int stars = 0;           // of this stage, stored
    int plane = 0, wing = 0; // flown in the last try
    int levelsBought = 0;    // in the hangar before its tries
    float bossSeconds = 0;   // of that play: from the end boss's wake to the clear (or to the loss)
};

struct Result {
    std::vector<StageResult> stages;
    double wallSeconds = 0;
    int firstMissing = 0;    // the first stage without a scene (0: none missing)
    std::string error;       // why the campaign stopped early
    std::optional<data::PlayerData> record;  // the save at the end
    eng::Json lobby;         // the lobby's objects at the end (a dump)
};

// Main and wing planes the hangar itself shows once FINAL_NUM has reached `finalNum`
// (those the lobby scene shows or hides on its own are not among them).
std::vector<int> mainPlanesOpen(int finalNum);
std::vector<int> wingPlanesOpen(int finalNum);
// Whether the lobby dump shows the slot of that plane.
bool slotShown(const eng::Json& lobby, bool main, int plane);
int starsStored(const data::PlayerData& record);  // every star flag of both difficulties
int starsOf(const data::PlayerData& record, int stage);  // normal stars of one stage

// Runs the campaign and prints its report to `report` as it goes.
Result run(const Settings& settings, std::FILE* report);

}  // namespace campaign
