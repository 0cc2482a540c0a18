#pragma once
// The lobby's stage-info panel holders, one per lobby scene and gone with it:
// MISSION_MANAGER keeps the panel's parts for the stage buttons; CLEAR_MENT_2
// writes the star-2 description in the record's language.
#include <string>

#include "data/singleton.h"
#include "engine/engine.h"

// ---- the stage-info panel's parts, driven by the stage buttons
class MISSION_MANAGER : public eng::Component, public data::Singleton<MISSION_MANAGER> {
public:
    eng::Ref<eng::SceneObject> NO_STAR_PANNEL;     // "not enough stars" panel
    eng::Ref<eng::TextLabel> NO_STAGE_CL_TXT;      // "stage not cleared" line
    eng::Ref<eng::TextLabel> NO_STAR_TXT;          // "not enough stars" line
    eng::Ref<eng::TextLabel> NO_STAR_NUM_TXT;      // stars needed
    eng::Ref<eng::SceneObject> CL_MENT_1;          // star 1 ... 4 earned marks
    eng::Ref<eng::SceneObject> CL_MENT_2;
    eng::Ref<eng::SceneObject> CL_MENT_3;
    eng::Ref<eng::SceneObject> CL_MENT_4;
    eng::Ref<eng::TextLabel> PP_NUMBER_DARK_TXT;   // designated plane, shadow
    eng::Ref<eng::TextLabel> PP_NUMBER_TXT;        // designated plane
    eng::Ref<eng::TextLabel> K_TALK_TXT;           // the stage's briefing line
    eng::Ref<eng::TextLabel> CL_MENT_2_TXT;        // star-2 line
    eng::Ref<eng::TextLabel> CL_MENT_2_DARTK_TXT;  // star-2 line, shadow
    eng::Ref<eng::SceneObject> GIRL_FACE;          // portraits of the briefing
    eng::Ref<eng::SceneObject> KING_FACE;
    eng::Ref<eng::SceneObject> QUEEN_FACE;

    static void describe(eng::TypeBuilder<MISSION_MANAGER>& t);

    void onCreate() override;
};

// ---- the star-2 description of the stage-info panel, in four languages and three variants
class CLEAR_MENT_2 : public eng::Component, public data::Singleton<CLEAR_MENT_2> {
public:
    std::string K_text, E_text, J_text, C_text;                          // standard
    std::string K_protect_text, E_protect_text, J_protect_text, C_protect_text;  // protect variant
    std::string K_rescue_text, E_rescue_text, J_rescue_text, C_rescue_text;      // rescue variant
    eng::Ref<eng::TextLabel> CLEAR_MENT_2_TXT;          // shows the description
    eng::Ref<eng::TextLabel> CLEAR_MENT_2_DARK_TXT;     // its shadow
    eng::Ref<eng::SceneObject> CLEAR_MENT_4_DARK_TXT;   // the star-4 line

    static void describe(eng::TypeBuilder<CLEAR_MENT_2>& t);

    void onCreate() override;

    void defort();              // standard description, star-4 line shown
    void protect();             // protect description, star-4 line shown
    void rescue();              // rescue description, star-4 line hidden
    void CLEAR_MENT_4_HIDE();   // hides the star-4 line

private:
    void show(const std::string& k, const std::string& e, const std::string& j, const std::string& c);
    void showStar4Line(bool on);
};

namespace stage {
// The text of a language index (0 Korean, 1 English, 2 Japanese, 3 Chinese); null for any other index.
const std::string* textForLanguage(int language, const std::string& k, const std::string& e, const std::string& j,
                                   const std::string& c);
}  // namespace stage
