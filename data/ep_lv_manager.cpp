#include "data/ep_lv_manager.h"

#include "data/data_manager.h"
#include "data/stage_number.h"

namespace {

constexpr int kLobbyStage = 5;  // "LOGO" and "LOBBY" count as stage 5

// Every reader indexes the tables by stage number, so a scene's shorter or longer table is brought to size.
template <class T>
void fitTable(std::vector<T>& table, const char* name) {
    if (table.size() == static_cast<std::size_t>(data::kStageSlots)) return;
    eng::logWarning(std::string("EP_LV_MANAGER: table ") + name + " has " + std::to_string(table.size()) +
                    " entries; brought to " + std::to_string(data::kStageSlots));
    table.resize(data::kStageSlots);
}

}  // namespace

namespace data {
std::optional<StageLevels> stageLevelsFor(std::string_view sceneName, int stageDifficulty) {
    const std::string suffix = stageSceneSuffix(sceneName);
    int stage = kLobbyStage;
    if (suffix != "LOGO" && suffix != "LOBBY") {
        std::optional<int> n = parseStageNumber(suffix);
        if (!n) return std::nullopt;
        stage = *n;
    }
    StageLevels v;
    v.stage = stage;
    v.level = static_cast<float>(stage);
    v.coinLevel = v.level;
    if (stageDifficulty == 1) {  // hard plays 40 levels up and pays 30 levels up
        v.level += 40;
        v.coinLevel = v.level - 10;
    }
    return v;
}
}  // namespace data

void EP_LV_MANAGER::describe(eng::TypeBuilder<EP_LV_MANAGER>& t) {
    t.field("COIN_SCORE_TXT", &EP_LV_MANAGER::COIN_SCORE_TXT)
        .field("TIME_SCORE_TXT", &EP_LV_MANAGER::TIME_SCORE_TXT)
        .field("TIME_SCORE", &EP_LV_MANAGER::TIME_SCORE)
        .field("EP_COIN_PLUS", &EP_LV_MANAGER::EP_COIN_PLUS)
        .field("EP_ENERMY_PLUS", &EP_LV_MANAGER::EP_ENERMY_PLUS)
        .field("EP_MISSLE_PLUS", &EP_LV_MANAGER::EP_MISSLE_PLUS)
        .field("EP_MISSLE_SPEED_PLUS", &EP_LV_MANAGER::EP_MISSLE_SPEED_PLUS)
        .field("CLEAR_PP_NUMBER", &EP_LV_MANAGER::CLEAR_PP_NUMBER)
        .field("MINI_CLEAR_PP_NUMBER", &EP_LV_MANAGER::MINI_CLEAR_PP_NUMBER)
        .field("THIS_TOTAL_STAR", &EP_LV_MANAGER::THIS_TOTAL_STAR)
        .field("H_THIS_TOTAL_STAR", &EP_LV_MANAGER::H_THIS_TOTAL_STAR)
        .field("COIN_SCORE", &EP_LV_MANAGER::COIN_SCORE)
        .field("K_text", &EP_LV_MANAGER::K_text)
        .field("E_text", &EP_LV_MANAGER::E_text)
        .field("J_text", &EP_LV_MANAGER::J_text)
        .field("C_text", &EP_LV_MANAGER::C_text)
        .field("FINAL_ST_NUM", &EP_LV_MANAGER::FINAL_ST_NUM)
        .field("FINAL_ST_NUM_float", &EP_LV_MANAGER::FINAL_ST_NUM_float)
        .field("NOW_Stage_Scene", &EP_LV_MANAGER::NOW_Stage_Scene)
        .field("FIRST_PLAY", &EP_LV_MANAGER::FIRST_PLAY);
    t.call("EP_LEVEL", &EP_LV_MANAGER::EP_LEVEL).call("COIN_NUMBER_MOVE", &EP_LV_MANAGER::COIN_NUMBER_MOVE);
}

void EP_LV_MANAGER::onCreate() {
    // A manager made by a later load of its scene stays inert and dies with that scene,
    // but hands its scene's readouts over: the kept one's died with the old scene.
    if (!claimInstance(*this)) {
        if (COIN_SCORE_TXT) instance->COIN_SCORE_TXT = COIN_SCORE_TXT;
        if (TIME_SCORE_TXT) instance->TIME_SCORE_TXT = TIME_SCORE_TXT;
        return;
    }
    object().keepAcrossLoads();
    fitTable(CLEAR_PP_NUMBER, "CLEAR_PP_NUMBER");
    fitTable(MINI_CLEAR_PP_NUMBER, "MINI_CLEAR_PP_NUMBER");
    fitTable(THIS_TOTAL_STAR, "THIS_TOTAL_STAR");
    fitTable(H_THIS_TOTAL_STAR, "H_THIS_TOTAL_STAR");
    fitTable(K_text, "K_text");
    fitTable(E_text, "E_text");
    fitTable(J_text, "J_text");
    fitTable(C_text, "C_text");
}

void EP_LV_MANAGER::EP_LEVEL() {
    NOW_Stage_Scene = data::stageSceneSuffix(world().activeSceneName());
    const data::PlayerData* record = data::record();
    std::optional<data::StageLevels> levels = data::stageLevelsFor(world().activeSceneName(), record ? record->Stage_difficulty : 0);
    if (!levels) return;  // not a stage scene: the values stay as they were
    FINAL_ST_NUM = levels->stage;
    FINAL_ST_NUM_float = levels->level;
    EP_COIN_PLUS = levels->coinLevel;
    EP_ENERMY_PLUS = EP_MISSLE_PLUS = EP_MISSLE_SPEED_PLUS = levels->level;
    eng::logInfo("레벨성공");
}

void EP_LV_MANAGER::COIN_NUMBER_MOVE() {
    TIME_SCORE += world().time().deltaTime;
    if (COIN_SCORE_TXT) COIN_SCORE_TXT->text = eng::formatN0(COIN_SCORE);
    if (TIME_SCORE_TXT) TIME_SCORE_TXT->text = eng::formatN0(TIME_SCORE);
}
