#pragma once
// The paged stage map: one button per stage and difficulty with its stars and
// lock, the selection (ring, preview, launch target), the pages and hard mode.
#include <array>
#include <string>
#include <vector>

#include "data/pp_nomar.h"
#include "engine/engine.h"
#include "lobby/next_scene.h"

class STAGE_BUTTEN : public eng::Component {
public:
    int THIS_ST_NUM = 0;
    int THIS_TOTAL_STAR = 0;
    int FINAL_NUM = 0;
    eng::Ref<eng::SceneObject> CLEAR_ALL;  // the open mark
    int ST_CLEAR_1_NUMBER = 0, ST_CLEAR_2_NUMBER = 0, ST_CLEAR_3_NUMBER = 0, ST_CLEAR_4_NUMBER = 0;
    std::string SELECT_NAME;
    eng::Ref<eng::SceneObject> ST_STAR_1, ST_STAR_2, ST_STAR_3, ST_STAR_4;
    eng::Ref<eng::TextLabel> PP_NUMBER_DARK_TXT, PP_NUMBER_TXT;  // carried for the scene
    int CLEAR_PP = 0, MINI_CLEAR_PP = 0, MINI_PP = 0;            // carried for the scene
    std::string K_text, E_text, J_text, C_text;                  // carried for the scene
    int FACE = 0;               // 0 girl, 1 king, 2 queen
    int Stage_difficulty = 0;   // 1 on a hard button

    static void describe(eng::TypeBuilder<STAGE_BUTTEN>& t);

    void onCreate() override;
    void onPointerDown() override { press(); }

    void press();  // fills the stage-info panel and sets the difficulty

private:
    void loadStars();
};

class STAGE_SELECT : public eng::Component {
public:
    eng::Ref<PP_NOMAR> PN;
    std::string STN;
    std::string SELECT_NAME;
    eng::Ref<eng::SceneObject> STAGE_RING;
    eng::Ref<NEXT_SCENE> NS;
    eng::Ref<eng::Transform> MAP_IMG_TF;
    eng::Ref<eng::TextLabel> STAR_TOTAL_TXT;
    eng::Ref<eng::SceneObject> MAP_IMG;

    static void describe(eng::TypeBuilder<STAGE_SELECT>& t);

    void onStart() override;
    void onFrame() override;

    void release(eng::SceneObject& button);  // what a release on a stage button does

private:
    void ringOn(eng::SceneObject& button);
    void showPreview(const std::string& stageScene);
};

class STAGE_PAGE : public eng::Component {
public:
    int FINAL_NUM = 0;
    int FINAL_ST_NUM = 0;
    eng::Ref<eng::SceneObject> PAGE_UP_BUTTON, PAGE_DOWN_BUTTON;
    int NOW_PAGE_NUM = 0;
    int LAST_PAGE_NUM = 6;
    std::vector<eng::Ref<eng::SceneObject>> STAGE_PACK;

    static void describe(eng::TypeBuilder<STAGE_PAGE>& t);

    void onCreate() override;
    void onFrame() override;

    void showPage();
};

class H_STAGE : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> H_STAGE_ALL;

    static void describe(eng::TypeBuilder<H_STAGE>& t);
    void onStart() override;
};

namespace lobby {
inline constexpr int kStagesPerPage = 7;
inline constexpr int kPages = 6;
inline constexpr int kHardModeAfter = 40;
inline constexpr std::string_view kHardSuffix = "_H";
int pageOfStage(int stage);                 // 0 ... 5
bool pageOpen(long long page, int finalNum);  // its first stage is reachable
std::string withoutHardSuffix(std::string_view name);
std::string mapStageOf(std::string_view stored);  // the stage the map opens on for the record's last stage
std::string requiredPlaneText(int mainPlane, int wingPlane);  // "M3", "S2"
}  // namespace lobby
