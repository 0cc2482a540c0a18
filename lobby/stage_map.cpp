/*
 * Runs the stage map: its buttons, the selected stage, the pages and the hard-mode objects. The
 * player's record and the stage tables decide which buttons stay, how many stars a stage asks for
 * and which page opens. STAGE_SELECT starts from the stored stage, and a tap on an affordable
 * button moves the ring, swaps the preview and hands the plain stage name to NEXT_SCENE. Hard mode
 * does not travel in that name: a button's press writes its difficulty to the record and fills the
 * shared mission panel.
 */
#include "lobby/stage_map.h"

#include <algorithm>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/stage_number.h"
#include "hangar/tap_ray.h"
#include "lobby/scene_lookup.h"
#include "stage/mission_manager.h"

namespace lobby {

// Stages count from 1 and pages from 0, so one is taken off before dividing: with ten stages to a
// page, stage 10 would be on page 0 and stage 11 on page 1. Zero and negative numbers give the
// first page, numbers past the end the last.
int pageOfStage(int stage) {
    if (stage <= kStagesPerPage) return 0;
    return std::min((stage - 1) / kStagesPerPage, kPages - 1);
}

// In 64 bits: a page number from a scene file may be any int.
bool pageOpen(long long page, int finalNum) { return finalNum >= kStagesPerPage * (page - 1) + kStagesPerPage; }

std::string withoutHardSuffix(std::string_view name) {
    std::string s(name);
    if (s.ends_with(kHardSuffix)) s.resize(s.size() - kHardSuffix.size());
    return s;
}

// A name whose suffix is not a number comes back unchanged, so a caller must still cope with a
// stage that has no button.
std::string mapStageOf(std::string_view stored) {
    if (stored.empty()) return "A_STAGE_1";
    // The flight home after the last stage is stored like a stage; the map opens on the last one.
    const std::optional<int> n = data::parseStageNumber(data::stageSceneSuffix(stored));
    if (n && *n > kStagesPerPage * kPages) return "A_STAGE_" + std::to_string(kStagesPerPage * kPages);
    return std::string(stored);
}

// The main plane goes first; the wing plane's number is used only when the main one is 0.
std::string requiredPlaneText(int mainPlane, int wingPlane) {
    return mainPlane != 0 ? "M" + eng::formatN0(mainPlane) : "S" + eng::formatN0(wingPlane);
}

}  // namespace lobby

namespace {
// A stage outside the table reads as 0, which as a star total asks for no stars.
int tableEntry(const std::vector<int>& table, int stage) {
    return stage >= 0 && stage < static_cast<int>(table.size()) ? table[stage] : 0;
}
// The record's star arrays are indexed by stage without a check of their own, so loadStars asks
// this first.
bool validStage(int stage) { return stage >= 0 && stage < data::kStageSlots; }
}  // namespace

// ---- stage buttons

void STAGE_BUTTEN::describe(eng::TypeBuilder<STAGE_BUTTEN>& t) {
    t.field("THIS_ST_NUM", &STAGE_BUTTEN::THIS_ST_NUM)
        .field("THIS_TOTAL_STAR", &STAGE_BUTTEN::THIS_TOTAL_STAR)
        .field("FINAL_NUM", &STAGE_BUTTEN::FINAL_NUM)
        .field("CLEAR_ALL", &STAGE_BUTTEN::CLEAR_ALL)
        .field("ST_CLEAR_1_NUMBER", &STAGE_BUTTEN::ST_CLEAR_1_NUMBER)
        .field("ST_CLEAR_2_NUMBER", &STAGE_BUTTEN::ST_CLEAR_2_NUMBER)
        .field("ST_CLEAR_3_NUMBER", &STAGE_BUTTEN::ST_CLEAR_3_NUMBER)
        .field("ST_CLEAR_4_NUMBER", &STAGE_BUTTEN::ST_CLEAR_4_NUMBER)
        .field("SELECT_NAME", &STAGE_BUTTEN::SELECT_NAME)
        .field("ST_STAR_1", &STAGE_BUTTEN::ST_STAR_1)
        .field("ST_STAR_2", &STAGE_BUTTEN::ST_STAR_2)
        .field("ST_STAR_3", &STAGE_BUTTEN::ST_STAR_3)
        .field("ST_STAR_4", &STAGE_BUTTEN::ST_STAR_4)
        .field("PP_NUMBER_DARK_TXT", &STAGE_BUTTEN::PP_NUMBER_DARK_TXT)
        .field("PP_NUMBER_TXT", &STAGE_BUTTEN::PP_NUMBER_TXT)
        .field("CLEAR_PP", &STAGE_BUTTEN::CLEAR_PP)
        .field("MINI_CLEAR_PP", &STAGE_BUTTEN::MINI_CLEAR_PP)
        .field("MINI_PP", &STAGE_BUTTEN::MINI_PP)
        .field("K_text", &STAGE_BUTTEN::K_text)
        .field("E_text", &STAGE_BUTTEN::E_text)
        .field("J_text", &STAGE_BUTTEN::J_text)
        .field("C_text", &STAGE_BUTTEN::C_text)
        .field("FACE", &STAGE_BUTTEN::FACE)
        .field("Stage_difficulty", &STAGE_BUTTEN::Stage_difficulty);
}

// Without the stage tables or a record, the star requirement and FINAL_NUM keep the values set in
// the scene. The check on progress comes before the rest, so a hidden button loads no stars.
void STAGE_BUTTEN::onCreate() {
    const data::PlayerData* record = data::record();
    if (const EP_LV_MANAGER* stages = EP_LV_MANAGER::instance.get())
        THIS_TOTAL_STAR = tableEntry(Stage_difficulty == 1 ? stages->H_THIS_TOTAL_STAR : stages->THIS_TOTAL_STAR,
                                     THIS_ST_NUM);
    if (record) FINAL_NUM = record->FINAL_NUM;
    // Only the cleared stages and the one after the furthest are on the map.
    if (static_cast<long long>(FINAL_NUM) + 1 < THIS_ST_NUM) {
        // With FINAL_NUM at 12, stage 13 stays and stage 14 is hidden. The sum is made in 64 bits
        // so that the largest int does not overflow.
        object().setActive(false);
        return;
    }
    if (record && record->STAR_TOTAL >= THIS_TOTAL_STAR) lobby::setActive(CLEAR_ALL, true);
    SELECT_NAME = Stage_difficulty == 1 ? lobby::withoutHardSuffix(object().name()) : object().name();
    loadStars();
    // The first star is enough to show CLEAR_ALL, even when the star total is below the
    // requirement.
    if (ST_CLEAR_1_NUMBER == 1) lobby::setActive(CLEAR_ALL, true);
    lobby::setActive(ST_STAR_1, ST_CLEAR_1_NUMBER == 1);
    lobby::setActive(ST_STAR_2, ST_CLEAR_2_NUMBER == 1);
    lobby::setActive(ST_STAR_3, ST_CLEAR_3_NUMBER == 1);
    lobby::setActive(ST_STAR_4, ST_CLEAR_4_NUMBER == 1);
}

// Normal and hard results are kept in separate arrays under the same stage number. Without a
// record, or with a number out of range, the four fields stay as they were.
void STAGE_BUTTEN::loadStars() {
    const data::PlayerData* record = data::record();
    if (!record || !validStage(THIS_ST_NUM)) return;
    const bool hard = Stage_difficulty == 1;
    ST_CLEAR_1_NUMBER = (hard ? record->H_ST_CLEAR_1_NUMBER : record->ST_CLEAR_1_NUMBER)[THIS_ST_NUM];
    ST_CLEAR_2_NUMBER = (hard ? record->H_ST_CLEAR_2_NUMBER : record->ST_CLEAR_2_NUMBER)[THIS_ST_NUM];
    ST_CLEAR_3_NUMBER = (hard ? record->H_ST_CLEAR_3_NUMBER : record->ST_CLEAR_3_NUMBER)[THIS_ST_NUM];
    ST_CLEAR_4_NUMBER = (hard ? record->H_ST_CLEAR_4_NUMBER : record->ST_CLEAR_4_NUMBER)[THIS_ST_NUM];
}

// Brings the shared mission panel into line with this stage. The stars are read again because the
// record may have changed since onCreate. The panel, the tables and the record may each be
// missing, and only the steps that need them are then skipped.
void STAGE_BUTTEN::press() {
    data::PlayerData* record = data::record();
    // Stored even when the stars fall short; the stage name itself is left to STAGE_SELECT.
    if (record) record->Stage_difficulty = Stage_difficulty;
    loadStars();
    const EP_LV_MANAGER* stages = EP_LV_MANAGER::instance.get();
    if (MISSION_MANAGER* panel = MISSION_MANAGER::instance.get()) {
        lobby::setActive(panel->CL_MENT_1, ST_CLEAR_1_NUMBER == 1);
        lobby::setActive(panel->CL_MENT_2, ST_CLEAR_2_NUMBER == 1);
        lobby::setActive(panel->CL_MENT_3, ST_CLEAR_3_NUMBER == 1);
        lobby::setActive(panel->CL_MENT_4, ST_CLEAR_4_NUMBER == 1);
        if (stages) {
            const std::string plane = lobby::requiredPlaneText(tableEntry(stages->CLEAR_PP_NUMBER, THIS_ST_NUM),
                                                               tableEntry(stages->MINI_CLEAR_PP_NUMBER, THIS_ST_NUM));
            if (panel->PP_NUMBER_TXT) panel->PP_NUMBER_TXT->text = plane;
            if (panel->PP_NUMBER_DARK_TXT) panel->PP_NUMBER_DARK_TXT->text = plane;
        }
        // All buttons share the panel, so the notice of the stage pressed before is taken down
        // first.
        lobby::setActive(panel->NO_STAR_PANNEL, false);
        // With 35 stars and a requirement of 40 the notice shows 40, the total needed and not the
        // 5 still missing.
        if (record && record->STAR_TOTAL < THIS_TOTAL_STAR) {
            lobby::setActive(panel->NO_STAR_PANNEL, true);
            lobby::setActive(panel->NO_STAR_TXT, true);
            lobby::setActive(panel->NO_STAR_NUM_TXT, true);
            if (panel->NO_STAR_NUM_TXT) panel->NO_STAR_NUM_TXT->text = eng::formatN0(THIS_TOTAL_STAR);
        }
        // Any other FACE leaves the face of the stage pressed before.
        if (FACE >= 0 && FACE <= 2) {
            lobby::setActive(panel->GIRL_FACE, FACE == 0);
            lobby::setActive(panel->KING_FACE, FACE == 1);
            lobby::setActive(panel->QUEEN_FACE, FACE == 2);
        }
        if (stages && record && validStage(THIS_ST_NUM) && panel->K_TALK_TXT) {
            const auto at = [this](const std::vector<std::string>& texts) -> const std::string& {
                // textFor returns a pointer to one of the strings it is given, so the empty text
                // must outlive the call; a temporary would not.
                static const std::string none;
                // Only the upper end needs a check here, as validStage has already ruled out
                // negative numbers.
                return THIS_ST_NUM < static_cast<int>(texts.size()) ? texts[THIS_ST_NUM] : none;
            };
            // With no text for the language index, the panel keeps the words it had.
            if (const std::string* text = lobby::textFor(record->LANGUAGE, at(stages->K_text), at(stages->E_text),
                                                         at(stages->J_text), at(stages->C_text)))
                panel->K_TALK_TXT->text = *text;
        }
    }
    if (CLEAR_MENT_2* ment = CLEAR_MENT_2::instance.get()) {
        // Only the stage number decides here, so the normal and hard buttons of a stage get the
        // same treatment.
        if (THIS_ST_NUM == 29 || THIS_ST_NUM == 37) {
            ment->protect();
        } else if (THIS_ST_NUM == 18) {
            ment->rescue();
            ment->CLEAR_MENT_4_HIDE();
        } else {
            ment->defort();
            if (THIS_ST_NUM == 10) ment->CLEAR_MENT_4_HIDE();
        }
    }
}

// ---- the selection

void STAGE_SELECT::describe(eng::TypeBuilder<STAGE_SELECT>& t) {
    t.field("PN", &STAGE_SELECT::PN)
        .field("STN", &STAGE_SELECT::STN)
        .field("SELECT_NAME", &STAGE_SELECT::SELECT_NAME)
        .field("STAGE_RING", &STAGE_SELECT::STAGE_RING)
        .field("NS", &STAGE_SELECT::NS)
        .field("MAP_IMG_TF", &STAGE_SELECT::MAP_IMG_TF)
        .field("STAR_TOTAL_TXT", &STAGE_SELECT::STAR_TOTAL_TXT)
        .field("MAP_IMG", &STAGE_SELECT::MAP_IMG);
}

// Restores the selection from the record: the stored stage is turned into a button name, the
// button is looked up with two fallbacks, and then the ring, the preview and the panel follow it.
// Without a record nothing is selected.
void STAGE_SELECT::onStart() {
    const data::PlayerData* record = data::record();
    if (!record) return;
    if (STAR_TOTAL_TXT) STAR_TOTAL_TXT->text = eng::formatN0(record->STAR_TOTAL);
    std::string stage = lobby::mapStageOf(record->ST_NUMBER_d);
    // From here on stage is the plain name and STN the button's name, which differ only in hard
    // mode.
    STN = record->Stage_difficulty == 1 ? stage + std::string(lobby::kHardSuffix) : stage;
    const auto mapButton = [this](const std::string& name) {
        eng::SceneObject* b = world().find(name);
        // An object that has the name but no STAGE_BUTTEN does not count as a button.
        return b && b->getComponent<STAGE_BUTTEN>() ? b : nullptr;
    };
    eng::SceneObject* button = mapButton(STN);
    // Tried only when STN carries the hard suffix; otherwise it would repeat the lookup that just
    // failed.
    if (!button && STN != stage && (button = mapButton(stage))) {
        eng::logWarning("stage map: hard mode is not open for '" + STN + "'; showing the normal stage");
        STN = stage;
    }
    if (!button) {
        // A stored stage the map cannot show must not keep the map from opening.
        eng::logError("stage map: no button for the stored stage '" + STN + "'; opening on stage 1");
        stage = "A_STAGE_1";
        STN = stage;
        button = world().find(STN);
    }
    // Set before the check for a button, so the launch has a stage even when the map shows none.
    if (NS) NS->Stage_Scene = stage;
    if (!button) return;
    ringOn(*button);
    showPreview(lobby::withoutHardSuffix(STN));
    // This also puts the difficulty of the button really found into the record: after the fallback
    // from hard mode, the record says normal too.
    if (STAGE_BUTTEN* b = button->getComponent<STAGE_BUTTEN>()) b->press();
}

void STAGE_SELECT::onFrame() {
    if (eng::SceneObject* tapped = hangar::tappedObject(world()))
        if (tapped->compareTag("MAP_STAGE")) release(*tapped);
}

// Selects a tapped stage if the star total reaches its requirement; otherwise the ring, the
// preview and the stage to launch all stay as they were.
void STAGE_SELECT::release(eng::SceneObject& button) {
    const STAGE_BUTTEN* stageButton = button.getComponent<STAGE_BUTTEN>();
    const data::PlayerData* record = data::record();
    if (!stageButton || !record || record->STAR_TOTAL < stageButton->THIS_TOTAL_STAR) return;
    ringOn(button);
    SELECT_NAME = lobby::withoutHardSuffix(button.name());
    // The old preview is moved far away, not switched off. This must come before showPreview,
    // which points MAP_IMG at the new one; when the same stage is tapped again, showPreview brings
    // it back.
    if (MAP_IMG && MAP_IMG_TF) MAP_IMG->transform().setPosition(MAP_IMG_TF->position() + eng::Vec3(999));
    if (PN) PN->ST_NUMBER = SELECT_NAME;
    showPreview(SELECT_NAME);
    if (NS) NS->Stage_Scene = SELECT_NAME;
}

void STAGE_SELECT::ringOn(eng::SceneObject& button) {
    if (!STAGE_RING) return;
    // The ring sits 0.1 lower in z than the button, then becomes its child so that it follows the
    // button.
    STAGE_RING->transform().setPosition(button.transform().position() - eng::Vec3(0, 0, 0.1f));
    STAGE_RING->setParent(&button, true);
}

void STAGE_SELECT::showPreview(const std::string& stageScene) {
    // The preview may still be inactive, hence findAny. A stage without one leaves MAP_IMG null,
    // and the next selection then has nothing to move away.
    MAP_IMG = lobby::findAny(world(), "MAP_IMG_" + stageScene);
    if (!MAP_IMG) return;
    MAP_IMG->setActive(true);
    if (MAP_IMG_TF) MAP_IMG->transform().setPosition(MAP_IMG_TF->position());
}

// ---- pages

void STAGE_PAGE::describe(eng::TypeBuilder<STAGE_PAGE>& t) {
    t.field("FINAL_NUM", &STAGE_PAGE::FINAL_NUM)
        .field("FINAL_ST_NUM", &STAGE_PAGE::FINAL_ST_NUM)
        .field("PAGE_UP_BUTTON", &STAGE_PAGE::PAGE_UP_BUTTON)
        .field("PAGE_DOWN_BUTTON", &STAGE_PAGE::PAGE_DOWN_BUTTON)
        .field("NOW_PAGE_NUM", &STAGE_PAGE::NOW_PAGE_NUM)
        .field("STAGE_PACK", &STAGE_PAGE::STAGE_PACK);
}

// Opens the page that holds the stored stage. Without a record the page number set in the scene is
// used, and a stored name without a number counts as stage 1.
void STAGE_PAGE::onCreate() {
    const data::PlayerData* record = data::record();
    if (record) {
        FINAL_NUM = record->FINAL_NUM;
        const std::string stored = lobby::mapStageOf(record->ST_NUMBER_d);
        FINAL_ST_NUM = data::parseStageNumber(data::stageSceneSuffix(stored)).value_or(1);
        // A stored stage without a button on the map opens the first page.
        NOW_PAGE_NUM = lobby::findAny(world(), stored) ? lobby::pageOfStage(FINAL_ST_NUM) : 0;
    }
    showPage();
}

void STAGE_PAGE::onFrame() {
    eng::SceneObject* tapped = hangar::tappedObject(world());
    if (!tapped) return;
    const int step = tapped->name() == "PAGE_UP" ? 1 : tapped->name() == "PAGE_DOWN" ? -1 : 0;
    if (step == 0) return;
    // Added in 64 bits because the page number set in the scene may be any int. At either end the
    // clamp keeps the page as it is.
    NOW_PAGE_NUM = static_cast<int>(std::clamp<long long>(NOW_PAGE_NUM + static_cast<long long>(step), 0, LAST_PAGE_NUM - 1));
    showPage();
}

void STAGE_PAGE::showPage() {
    const int last = LAST_PAGE_NUM - 1;
    // The next page opens once every stage before it is done: from page 0, FINAL_NUM must have
    // reached kStagesPerPage. Going back is possible from any page but the first.
    lobby::setActive(PAGE_UP_BUTTON, NOW_PAGE_NUM != last && lobby::pageOpen(NOW_PAGE_NUM + 1LL, FINAL_NUM));
    lobby::setActive(PAGE_DOWN_BUTTON, NOW_PAGE_NUM != 0);
    // Bounded by both counts, so a short STAGE_PACK is not overrun and packs beyond the last page
    // are left alone.
    for (int j = 0; j < LAST_PAGE_NUM && j < static_cast<int>(STAGE_PACK.size()); ++j) {
        lobby::setActive(STAGE_PACK[j], false);
        if (j == NOW_PAGE_NUM) lobby::setActive(STAGE_PACK[j], true);
    }
}

// ---- hard mode

void H_STAGE::describe(eng::TypeBuilder<H_STAGE>& t) { t.field("H_STAGE_ALL", &H_STAGE::H_STAGE_ALL); }

// FINAL_NUM must be above kHardModeAfter; reaching it is not enough. The objects are only ever
// switched on here, so they have to start switched off in the scene.
void H_STAGE::onStart() {
    const data::PlayerData* record = data::record();
    if (!record || record->FINAL_NUM <= lobby::kHardModeAfter) return;
    for (const auto& o : H_STAGE_ALL) lobby::setActive(o, true);
}
