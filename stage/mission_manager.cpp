/*
 * Connects the lobby's stage-info panel to the scene and fills its star-2 line in the player's
 * language. MISSION_MANAGER only registers its references and claims the shared instance; it
 * drives nothing itself. CLEAR_MENT_2 holds twelve strings, four languages for each of three
 * variants. The public call picks the variant, show() picks the language through
 * stage::textForLanguage() and writes both labels, and showStar4Line() then switches the star-4
 * line.
 */
#include "stage/mission_manager.h"

#include "data/data_manager.h"

namespace stage {
const std::string* textForLanguage(int language, const std::string& k, const std::string& e, const std::string& j,
                                   const std::string& c) {
    // Returns the address of one of the caller's strings, not a copy, so the result is valid only
    // while that argument lives. show() is given members of the component, which outlast its use
    // of the pointer.
    switch (language) {
        case 0: return &k;
        case 1: return &e;
        case 2: return &j;
        case 3: return &c;
        default: return nullptr;
    }
}
}  // namespace stage

// ---------------------------------------------------------------- MISSION_MANAGER

void MISSION_MANAGER::describe(eng::TypeBuilder<MISSION_MANAGER>& t) {
    t.field("NO_STAR_PANNEL", &MISSION_MANAGER::NO_STAR_PANNEL)
        .field("NO_STAGE_CL_TXT", &MISSION_MANAGER::NO_STAGE_CL_TXT)
        .field("NO_STAR_TXT", &MISSION_MANAGER::NO_STAR_TXT)
        .field("NO_STAR_NUM_TXT", &MISSION_MANAGER::NO_STAR_NUM_TXT)
        .field("CL_MENT_1", &MISSION_MANAGER::CL_MENT_1)
        .field("CL_MENT_2", &MISSION_MANAGER::CL_MENT_2)
        .field("CL_MENT_3", &MISSION_MANAGER::CL_MENT_3)
        .field("CL_MENT_4", &MISSION_MANAGER::CL_MENT_4)
        .field("PP_NUMBER_DARK_TXT", &MISSION_MANAGER::PP_NUMBER_DARK_TXT)
        .field("PP_NUMBER_TXT", &MISSION_MANAGER::PP_NUMBER_TXT)
        .field("K_TALK_TXT", &MISSION_MANAGER::K_TALK_TXT)
        .field("CL_MENT_2_TXT", &MISSION_MANAGER::CL_MENT_2_TXT)
        .field("CL_MENT_2_DARTK_TXT", &MISSION_MANAGER::CL_MENT_2_DARTK_TXT)
        .field("GIRL_FACE", &MISSION_MANAGER::GIRL_FACE)
        .field("KING_FACE", &MISSION_MANAGER::KING_FACE)
        .field("QUEEN_FACE", &MISSION_MANAGER::QUEEN_FACE);
}

// Not kept across loads: the reference empties when the lobby goes, and the next lobby's holder takes over.
void MISSION_MANAGER::onCreate() { claimInstance(*this); }

// ---------------------------------------------------------------- CLEAR_MENT_2

void CLEAR_MENT_2::describe(eng::TypeBuilder<CLEAR_MENT_2>& t) {
    t.field("K_text", &CLEAR_MENT_2::K_text)
        .field("E_text", &CLEAR_MENT_2::E_text)
        .field("J_text", &CLEAR_MENT_2::J_text)
        .field("C_text", &CLEAR_MENT_2::C_text)
        .field("K_protect_text", &CLEAR_MENT_2::K_protect_text)
        .field("E_protect_text", &CLEAR_MENT_2::E_protect_text)
        .field("J_protect_text", &CLEAR_MENT_2::J_protect_text)
        .field("C_protect_text", &CLEAR_MENT_2::C_protect_text)
        .field("K_rescue_text", &CLEAR_MENT_2::K_rescue_text)
        .field("E_rescue_text", &CLEAR_MENT_2::E_rescue_text)
        .field("J_rescue_text", &CLEAR_MENT_2::J_rescue_text)
        .field("C_rescue_text", &CLEAR_MENT_2::C_rescue_text)
        .field("CLEAR_MENT_2_TXT", &CLEAR_MENT_2::CLEAR_MENT_2_TXT)
        .field("CLEAR_MENT_2_DARK_TXT", &CLEAR_MENT_2::CLEAR_MENT_2_DARK_TXT)
        .field("CLEAR_MENT_4_DARK_TXT", &CLEAR_MENT_2::CLEAR_MENT_4_DARK_TXT);
    // These calls take no arguments: the variant is chosen by which one is made, and the language
    // is looked up at that moment.
    t.call("defort", &CLEAR_MENT_2::defort)
        .call("protect", &CLEAR_MENT_2::protect)
        .call("rescue", &CLEAR_MENT_2::rescue)
        .call("CLEAR_MENT_4_HIDE", &CLEAR_MENT_2::CLEAR_MENT_4_HIDE);
}

void CLEAR_MENT_2::onCreate() { claimInstance(*this); }

void CLEAR_MENT_2::defort() {
    show(K_text, E_text, J_text, C_text);
    // Switched on explicitly, because an earlier rescue() or CLEAR_MENT_4_HIDE() may have left the
    // line hidden.
    showStar4Line(true);
}

void CLEAR_MENT_2::protect() {
    show(K_protect_text, E_protect_text, J_protect_text, C_protect_text);
    showStar4Line(true);
}

void CLEAR_MENT_2::rescue() {
    show(K_rescue_text, E_rescue_text, J_rescue_text, C_rescue_text);
    showStar4Line(false);
}

void CLEAR_MENT_2::CLEAR_MENT_4_HIDE() { showStar4Line(false); }

void CLEAR_MENT_2::show(const std::string& k, const std::string& e, const std::string& j, const std::string& c) {
    const data::PlayerData* record = data::record();
    // A missing record and a LANGUAGE outside 0 to 3 both end in a null text. show() does not
    // report this back, so the caller switches the star-4 line in either case.
    const std::string* text = record ? stage::textForLanguage(record->LANGUAGE, k, e, j, c) : nullptr;
    if (!text) return;  // no language chosen yet: the texts stay as they are
    // Both labels get the same string, so the description and its shadow stay in step; either one
    // may be unwired.
    if (CLEAR_MENT_2_TXT) CLEAR_MENT_2_TXT->text = *text;
    if (CLEAR_MENT_2_DARK_TXT) CLEAR_MENT_2_DARK_TXT->text = *text;
}

void CLEAR_MENT_2::showStar4Line(bool on) {
    if (CLEAR_MENT_4_DARK_TXT) CLEAR_MENT_4_DARK_TXT->setActive(on);
}
