#pragma once
// The stage state manager: difficulty values of the active stage, the running
// coin score, and the per-stage tables that come with its scene object.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/player_data.h"
#include "data/singleton.h"
#include "engine/engine.h"

class EP_LV_MANAGER : public eng::Component, public data::Singleton<EP_LV_MANAGER> {
public:
    eng::Ref<eng::TextLabel> COIN_SCORE_TXT;                                   // shows the running coin score
    eng::Ref<eng::TextLabel> TIME_SCORE_TXT;                                   // shows TIME_SCORE
    float TIME_SCORE = 0;                                                      // frame times summed at coin pickups
    float EP_COIN_PLUS = 0;                                                    // payout level
    float EP_ENERMY_PLUS = 0;                                                  // enemy energy level
    float EP_MISSLE_PLUS = 0;                                                  // enemy damage level
    float EP_MISSLE_SPEED_PLUS = 0;                                            // enemy shot speed level
    std::vector<int> CLEAR_PP_NUMBER = std::vector<int>(data::kStageSlots);      // main plane for star 4 of stage n
    std::vector<int> MINI_CLEAR_PP_NUMBER = std::vector<int>(data::kStageSlots); // wing plane for star 4 of stage n
    std::vector<int> THIS_TOTAL_STAR = std::vector<int>(data::kStageSlots);      // stars needed for normal stage n
    std::vector<int> H_THIS_TOTAL_STAR = std::vector<int>(data::kStageSlots);    // stars needed for hard stage n
    float COIN_SCORE = 0;                                                      // running coin score of the stage
    std::vector<std::string> K_text = std::vector<std::string>(data::kStageSlots);  // briefing of stage n, per language
    std::vector<std::string> E_text = std::vector<std::string>(data::kStageSlots);
    std::vector<std::string> J_text = std::vector<std::string>(data::kStageSlots);
    std::vector<std::string> C_text = std::vector<std::string>(data::kStageSlots);
    int FINAL_ST_NUM = 0;                                                      // stage number of the active scene
    float FINAL_ST_NUM_float = 0;                                              // level of the active stage
    std::string NOW_Stage_Scene;                                               // active scene name without "A_STAGE_"
    bool FIRST_PLAY = true;                                                    // until the first rig starts

    static void describe(eng::TypeBuilder<EP_LV_MANAGER>& t);

    void onCreate() override;

    void EP_LEVEL();          // difficulty values from the active scene and the record's difficulty
    void COIN_NUMBER_MOVE();  // after a coin raised COIN_SCORE
};

namespace data {
// The difficulty values of a scene; nullopt for a scene that is neither a stage nor "LOGO"/"LOBBY".
struct StageLevels {
    int stage = 0;         // FINAL_ST_NUM
    float level = 0;       // x: FINAL_ST_NUM_float and the enemy, shot and speed levels
    float coinLevel = 0;   // EP_COIN_PLUS
};
std::optional<StageLevels> stageLevelsFor(std::string_view sceneName, int stageDifficulty);
}  // namespace data
