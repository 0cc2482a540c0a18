#pragma once
// The stage clear: the clear panel pays out, presents a newly opened plane,
// rates and records up to four stars, advances progress and gates the
// next-stage button; GET_TR is the new-plane presentation. Whichever end panel
// opens first ends the stage: the clear does not open after the failure panel.
#include <string>

#include "data/pp_nomar.h"
#include "engine/engine.h"
#include "stage/ep_end.h"
#include "stage/pp_energy.h"

// ---- the new-plane presentation, shown on the first clear of an unlocking stage
class GET_TR : public eng::Component {
public:
    eng::Ref<eng::SceneObject> PP03, PP04, PP05, PP07, PP08, PP10, PP11;  // main plane templates
    eng::Ref<eng::SceneObject> MINI_PP03, MINI_PP04, MINI_PP05, MINI_PP08, MINI_PP09, MINI_PP10,
        MINI_PP11;                                                        // wing plane templates
    int START_FINAL_NUM = 0;                                              // progress at the clear

    static void describe(eng::TypeBuilder<GET_TR>& t);

    void GET();  // spawns the template of the record's stage when that stage was never cleared

    // The template that stage s opens, or null.
    eng::Ref<eng::SceneObject>* unlockedBy(int s);
};

// ---- the clear panel "MISSION_CLEAR", activated by the stage's end
class MISSION_CLEAR : public eng::Component {
public:
    eng::Ref<::GET_TR> GET_TR;                      // the new-plane presentation
    eng::Ref<eng::SceneObject> POUSE;               // the pause button, "POUSE", hidden
    int STAR_TOTAL = 0;                             // working copy of the record's star total
    eng::Ref<PP_NOMAR> PN;                          // "PP_NOMAL": the selected planes
    eng::Ref<eng::TextLabel> PP_NUMBER_TXT;         // designated plane
    eng::Ref<eng::TextLabel> PP_NUMBER_DARK_TXT;    // its shadow
    eng::Ref<eng::TextLabel> COIN_PLUS_TXT;         // the payout
    float COIN_TOTAL = 0;                           // purse after the payout
    bool Coin_EDIT = false;                         // apply COIN_EDIT_NUMBER
    float COIN_EDIT_NUMBER = 0;                     // extra payout factor
    int FINAL_ST_NUM = 0;                           // the cleared stage
    int FINAL_NUM = 0;                              // progress before this clear
    eng::Ref<eng::SceneObject> NEXT_BUTTON;         // the next-stage button
    eng::Ref<eng::SceneObject> MISSION_CLEAR_IMG;   // the clear banner
    eng::Ref<PP_ENERGY> PE;                         // the player's plane
    eng::Ref<EP_END> EE;                            // missed-enemy counter "EP_END"
    eng::Ref<EP_END> EE_1;                          // missed-enemy counter "EP_END_1"
    int EE_COUNT = 0;                               // their counts at rating time
    int EE_COUNT_1 = 0;
    eng::Ref<eng::SceneObject> ST_CLEAR_2;          // stars 2, 3, 4 on the panel
    eng::Ref<eng::SceneObject> ST_CLEAR_3;
    eng::Ref<eng::SceneObject> ST_CLEAR_4;
    int ST_CLEAR_1_NUMBER = 0;                      // the stage's stars as stored (1 = earned); a star this
    int ST_CLEAR_2_NUMBER = 0;                      // clear counts is marked here, so a second rating
    int ST_CLEAR_3_NUMBER = 0;                      // does not count it again
    int ST_CLEAR_4_NUMBER = 0;
    eng::Ref<eng::TextLabel> NOW_Stage_NUMBER_TXT;  // the stage number
    std::string NOW_Stage_Scene;                    // scene name without "A_STAGE_"
    eng::Ref<eng::Transform> PARANT_MCTRL;          // "Main Camera", the panel's parent
    int FACE = 0;                                   // portrait: 0 girl, 1 king, 2 queen
    eng::Ref<eng::SceneObject> GIRL_FACE;
    eng::Ref<eng::SceneObject> KING_FACE;
    eng::Ref<eng::SceneObject> QUEEN_FACE;
    eng::Ref<eng::TextLabel> K_TALK_TXT;            // the next stage's briefing
    eng::Ref<eng::UiShape> M_CL_MENT;               // the title's box, tinted on hard

    static void describe(eng::TypeBuilder<MISSION_CLEAR>& t);

    void onActivate() override;
    void onTriggerEnter(eng::SceneObject& other) override;

    eng::Sequence Paten1();  // rates the stars, records them and gates the next stage

private:
    bool hard() const;
    bool stageInTables() const;
    int& storedStar(int k);
    void rateStar(int k, bool earned, const eng::Ref<eng::SceneObject>& shown);
    void showFace();
};

namespace stage {
inline constexpr float kClearPanelDepth = 9.7f;   // the panel's place in front of the camera
inline constexpr float kClearPanelDrop = -0.44f;
inline constexpr float kRatingHold = 3;           // the rating's closing wait
inline const eng::Color kHardTint{1, 0.25f, 0.25f, 1};   // texts and sprites of the hard difficulty
}  // namespace stage
