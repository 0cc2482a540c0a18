/*
 * Runs the end of a cleared stage. MISSION_CLEAR::onActivate presents a new plane through GET_TR,
 * pays out the coins, copies the record's stars and progress into its own fields and then starts
 * Paten1. Paten1 rates the four stars against those copies, writes the results back to the record,
 * saves it and decides whether the next-stage button stays. The stage number comes from the scene
 * name; when it falls outside the tables, the payout still happens but stars and progress are left
 * alone.
 */
#include "stage/mission_clear.h"

#include <array>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/stage_number.h"
#include "stage/dead_pannel.h"
#include "stage/mission_manager.h"
#include "stage/payout.h"
#include "stage/pp_ctrl.h"
#include "stage/scene_lookup.h"

namespace {

using data::PlayerData;
using data::StarRow;

// Star k sits at index k - 1 here, in kHardStars and in the cases of storedStar; the three orders
// have to agree, or a star would be read from one row and stored in another.
constexpr std::array<StarRow PlayerData::*, 4> kNormalStars{
    &PlayerData::ST_CLEAR_1_NUMBER, &PlayerData::ST_CLEAR_2_NUMBER, &PlayerData::ST_CLEAR_3_NUMBER,
    &PlayerData::ST_CLEAR_4_NUMBER};
constexpr std::array<StarRow PlayerData::*, 4> kHardStars{
    &PlayerData::H_ST_CLEAR_1_NUMBER, &PlayerData::H_ST_CLEAR_2_NUMBER, &PlayerData::H_ST_CLEAR_3_NUMBER,
    &PlayerData::H_ST_CLEAR_4_NUMBER};

// The clear reads the tables at n and n + 1, so the last entry cannot be a stage of its own.
constexpr int kLastRatedStage = data::kStageSlots - 2;

// Entry i of a per-stage table, or the fallback when the table has no such entry.
template <class T>
T entry(const std::vector<T>& table, int i, T fallback = T()) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? table[i] : fallback;
}

using stage::componentOf;
using stage::show;

void setText(const eng::Ref<eng::TextLabel>& label, const std::string& text) {
    if (label) label->text = text;
}

PP_CTRL* steering(eng::World& w) {
    eng::SceneObject* o = w.find("PLAYER_CTRL");
    return o ? o->getComponent<PP_CTRL>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- GET_TR

void GET_TR::describe(eng::TypeBuilder<GET_TR>& t) {
    t.field("PP03", &GET_TR::PP03)
        .field("PP04", &GET_TR::PP04)
        .field("PP05", &GET_TR::PP05)
        .field("PP07", &GET_TR::PP07)
        .field("PP08", &GET_TR::PP08)
        .field("PP10", &GET_TR::PP10)
        .field("PP11", &GET_TR::PP11)
        .field("MINI_PP03", &GET_TR::MINI_PP03)
        .field("MINI_PP04", &GET_TR::MINI_PP04)
        .field("MINI_PP05", &GET_TR::MINI_PP05)
        .field("MINI_PP08", &GET_TR::MINI_PP08)
        .field("MINI_PP09", &GET_TR::MINI_PP09)
        .field("MINI_PP10", &GET_TR::MINI_PP10)
        .field("MINI_PP11", &GET_TR::MINI_PP11)
        .field("START_FINAL_NUM", &GET_TR::START_FINAL_NUM);
    t.call("GET", &GET_TR::GET);
}

// Returns the address of the field, so null means that stage s opens nothing, while an address may
// still lead to an empty reference. GET checks for both.
eng::Ref<eng::SceneObject>* GET_TR::unlockedBy(int s) {
    switch (s) {
        case 6: return &PP03;
        case 11: return &MINI_PP03;
        case 14: return &PP04;
        case 17: return &MINI_PP04;
        case 18: return &PP05;
        case 21: return &MINI_PP05;
        case 23: return &PP07;
        case 26: return &MINI_PP08;
        case 28: return &PP08;
        case 30: return &MINI_PP09;
        case 32: return &PP11;
        case 34: return &MINI_PP10;
        case 36: return &PP10;
        case 38: return &MINI_PP11;
        default: return nullptr;
    }
}

void GET_TR::GET() {
    const PlayerData* record = data::record();
    if (!record) return;
    START_FINAL_NUM = record->FINAL_NUM;
    const std::optional<int> s = data::parseStageNumber(data::stageSceneSuffix(record->ST_NUMBER_d));
    // Only a stage beyond the recorded progress opens its plane: with FINAL_NUM 5, stage 6 spawns
    // PP03; with FINAL_NUM 6 it spawns nothing.
    if (!s || record->FINAL_NUM >= *s) return;
    eng::Ref<eng::SceneObject>* plane = unlockedBy(*s);
    if (plane && *plane) world().spawn(**plane, transform().position(), transform().rotation(), &object());
}

// ---------------------------------------------------------------- MISSION_CLEAR

void MISSION_CLEAR::describe(eng::TypeBuilder<MISSION_CLEAR>& t) {
    t.field("GET_TR", &MISSION_CLEAR::GET_TR)
        .field("POUSE", &MISSION_CLEAR::POUSE)
        .field("STAR_TOTAL", &MISSION_CLEAR::STAR_TOTAL)
        .field("PN", &MISSION_CLEAR::PN)
        .field("PP_NUMBER_TXT", &MISSION_CLEAR::PP_NUMBER_TXT)
        .field("PP_NUMBER_DARK_TXT", &MISSION_CLEAR::PP_NUMBER_DARK_TXT)
        .field("COIN_PLUS_TXT", &MISSION_CLEAR::COIN_PLUS_TXT)
        .field("COIN_TOTAL", &MISSION_CLEAR::COIN_TOTAL)
        .field("Coin_EDIT", &MISSION_CLEAR::Coin_EDIT)
        .field("COIN_EDIT_NUMBER", &MISSION_CLEAR::COIN_EDIT_NUMBER)
        .field("FINAL_ST_NUM", &MISSION_CLEAR::FINAL_ST_NUM)
        .field("FINAL_NUM", &MISSION_CLEAR::FINAL_NUM)
        .field("NEXT_BUTTON", &MISSION_CLEAR::NEXT_BUTTON)
        .field("MISSION_CLEAR_IMG", &MISSION_CLEAR::MISSION_CLEAR_IMG)
        .field("PE", &MISSION_CLEAR::PE)
        .field("EE", &MISSION_CLEAR::EE)
        .field("EE_1", &MISSION_CLEAR::EE_1)
        .field("EE_COUNT", &MISSION_CLEAR::EE_COUNT)
        .field("EE_COUNT_1", &MISSION_CLEAR::EE_COUNT_1)
        .field("ST_CLEAR_2", &MISSION_CLEAR::ST_CLEAR_2)
        .field("ST_CLEAR_3", &MISSION_CLEAR::ST_CLEAR_3)
        .field("ST_CLEAR_4", &MISSION_CLEAR::ST_CLEAR_4)
        .field("ST_CLEAR_1_NUMBER", &MISSION_CLEAR::ST_CLEAR_1_NUMBER)
        .field("ST_CLEAR_2_NUMBER", &MISSION_CLEAR::ST_CLEAR_2_NUMBER)
        .field("ST_CLEAR_3_NUMBER", &MISSION_CLEAR::ST_CLEAR_3_NUMBER)
        .field("ST_CLEAR_4_NUMBER", &MISSION_CLEAR::ST_CLEAR_4_NUMBER)
        .field("NOW_Stage_NUMBER_TXT", &MISSION_CLEAR::NOW_Stage_NUMBER_TXT)
        .field("NOW_Stage_Scene", &MISSION_CLEAR::NOW_Stage_Scene)
        .field("PARANT_MCTRL", &MISSION_CLEAR::PARANT_MCTRL)
        .field("FACE", &MISSION_CLEAR::FACE)
        .field("GIRL_FACE", &MISSION_CLEAR::GIRL_FACE)
        .field("KING_FACE", &MISSION_CLEAR::KING_FACE)
        .field("QUEEN_FACE", &MISSION_CLEAR::QUEEN_FACE)
        .field("K_TALK_TXT", &MISSION_CLEAR::K_TALK_TXT)
        .field("M_CL_MENT", &MISSION_CLEAR::M_CL_MENT);
    t.sequence("Paten1", &MISSION_CLEAR::Paten1);
}

void MISSION_CLEAR::onActivate() {
    // The first end panel to open decides the stage: a clear that comes after the
    // failure panel (the plane lost during the boss's finale) stays shut and pays nothing.
    if (world().find(stage::kFailurePanel)) {
        object().setActive(false);
        return;
    }
    PlayerData* record = data::record();
    EP_LV_MANAGER* tables = EP_LV_MANAGER::instance.get();

    // Has to come before Paten1, which raises the record's FINAL_NUM to this stage; after that,
    // GET would take the stage for one already cleared.
    if (GET_TR) GET_TR->GET();
    if (PP_CTRL* ctrl = steering(world())) ctrl->TIME_SPEED_STOP = 1;
    if (eng::SceneObject* pause = world().find("POUSE")) POUSE = pause;
    show(POUSE, false);

    NOW_Stage_Scene = data::stageSceneSuffix(world().activeSceneName());
    // A name without a readable number gives 0, which stageInTables rejects.
    FINAL_ST_NUM = data::parseStageNumber(NOW_Stage_Scene).value_or(0);
    const int n = FINAL_ST_NUM;
    setText(NOW_Stage_NUMBER_TXT, eng::formatN0(n));
    if (!stageInTables())
        eng::logError("MISSION_CLEAR: stage number " + std::to_string(n) + " of scene '" + world().activeSceneName() +
                      "' is outside the stage tables; paying out without stars or progress");

    // Read before the payout and raised by the paid amount below, so the payout is counted once.
    if (record) COIN_TOTAL = record->coin;
    PN = componentOf<PP_NOMAR>(world(), "PP_NOMAL");

    if (tables && stageInTables()) {
        // A main plane number of 0 means that the stage designates a wing plane instead: main 3
        // reads "M3", while main 0 with wing 8 reads "S8".
        const int main = entry(tables->CLEAR_PP_NUMBER, n);
        // Appended rather than "M" + text: GCC 12 warns falsely (-Wrestrict) on that form once inlined.
        std::string plane(1, main != 0 ? 'M' : 'S');
        plane += eng::formatN0(main != 0 ? main : entry(tables->MINI_CLEAR_PP_NUMBER, n));
        setText(PP_NUMBER_TXT, plane);
        setText(PP_NUMBER_DARK_TXT, plane);
    }

    const float paid = stage::payOutStage(Coin_EDIT, COIN_EDIT_NUMBER);
    setText(COIN_PLUS_TXT, eng::formatN0(paid));
    COIN_TOTAL += paid;

    if (record) {
        STAR_TOTAL = record->STAR_TOTAL;
        if (hard() && M_CL_MENT) M_CL_MENT->color = stage::kHardTint;
        if (stageInTables()) {
            const auto& rows = hard() ? kHardStars : kNormalStars;
            // These copies tell rateStar which stars the total already contains; without them a
            // replayed stage would add its stars again.
            for (int k = 1; k <= 4; ++k) storedStar(k) = ((*record).*rows[k - 1])[n];
        }
        FINAL_NUM = record->FINAL_NUM;
    }

    if (eng::SceneObject* camera = world().find("Main Camera")) PARANT_MCTRL = camera->transform();
    EE = componentOf<EP_END>(world(), "EP_END");
    EE_1 = componentOf<EP_END>(world(), "EP_END_1");
    if (PARANT_MCTRL) {
        // Parent first: the offset that follows is meant in the camera's space.
        object().setParent(&PARANT_MCTRL->object());
        transform().setLocalPosition({0, stage::kClearPanelDrop, stage::kClearPanelDepth});
    }

    // Started only after the fields above are filled, because Paten1 compares FINAL_NUM and the
    // stored stars and adds to STAR_TOTAL.
    startSequence("Paten1");
    showFace();

    // The briefing belongs to the following stage, hence n + 1.
    if (tables && record && stageInTables()) {
        // Held here: the chosen line points into one of them.
        const std::string k = entry(tables->K_text, n + 1), e = entry(tables->E_text, n + 1),
                          j = entry(tables->J_text, n + 1), c = entry(tables->C_text, n + 1);
        if (const std::string* line = stage::textForLanguage(record->LANGUAGE, k, e, j, c)) setText(K_TALK_TXT, *line);
    }

    if (eng::Camera* camera = world().mainCamera()) camera->postProcessing = false;
}

void MISSION_CLEAR::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("EP_START")) startSequence("Paten1");
}

// Rating, saving and gating all come before the single wait, so none of them depends on the
// sequence living through it. It may run again from onTriggerEnter; stars already marked as stored
// are then not added twice.
eng::Sequence MISSION_CLEAR::Paten1() {
    PlayerData* record = data::record();
    EP_LV_MANAGER* tables = EP_LV_MANAGER::instance.get();
    const int n = FINAL_ST_NUM;

    if (record && stageInTables()) {
        // Progress only goes up: replaying stage 3 with FINAL_NUM 7 leaves the record at 7.
        if (FINAL_NUM < n) record->FINAL_NUM = n;
        if (eng::SceneObject* plane = world().find("PLAYER_PLANE_0(Clone)")) PE = plane->getComponent<PP_ENERGY>();
        if (EE) EE_COUNT = EE->MISS_EP_counter;
        if (EE_1) EE_COUNT_1 = EE_1->MISS_EP_counter;
        // Either plane matching its table entry is enough. Without the tables or the selection,
        // star 4 cannot be newly earned, though one stored earlier is still shown.
        const bool designated = tables && PN &&
                                (entry(tables->CLEAR_PP_NUMBER, n) == PN->PP_NUMBER ||
                                 entry(tables->MINI_CLEAR_PP_NUMBER, n) == PN->MINI_PP_NUMBER);
        rateStar(1, true, nullptr);
        // A counter can be lowered as well as raised, so a count below zero passes too. Each
        // counter is tested by itself, so a surplus on one does not make up for a miss on the
        // other.
        rateStar(2, EE_COUNT <= 0 && EE_COUNT_1 <= 0, ST_CLEAR_2);
        // The energy must equal the full value exactly: 99 of 100 misses the star, and so does a
        // plane that was not found.
        rateStar(3, PE && PE->PP_ENEGY == PE->PP_FULL_ENEGY, ST_CLEAR_3);
        rateStar(4, designated, ST_CLEAR_4);
        // Written once the four ratings have added to the working copy, and before the save that
        // stores it along with the star rows and progress.
        record->STAR_TOTAL = STAR_TOTAL;
        data::saveRecord();
    }
    show(MISSION_CLEAR_IMG, true);

    if (!stageInTables()) {
        show(NEXT_BUTTON, false);  // no table says what comes next
    } else if (tables) {
        // The entry at n + 1 is the star total the next stage asks for: with 20 stars and an entry
        // of 24 the button is hidden. A missing entry reads as 0 and hides nothing at a total of 0
        // or more. On hard, both this limit and the hard one must be met.
        if (STAR_TOTAL < entry(tables->THIS_TOTAL_STAR, n + 1)) show(NEXT_BUTTON, false);
        if (hard() && STAR_TOTAL < entry(tables->H_THIS_TOTAL_STAR, n + 1)) show(NEXT_BUTTON, false);
    }
    co_await eng::wait(stage::kRatingHold);
}

// Without a record the stage counts as normal.
bool MISSION_CLEAR::hard() const {
    const PlayerData* record = data::record();
    return record && record->Stage_difficulty == 1;
}

// The upper bound leaves room for reads at n + 1: with 10 slots, stages 1 to 8 pass and the
// highest index read is 9.
bool MISSION_CLEAR::stageInTables() const { return FINAL_ST_NUM >= 1 && FINAL_ST_NUM <= kLastRatedStage; }

// Returns a reference because rateStar marks the star through it. A k outside 1 to 3 lands on the
// fourth star.
int& MISSION_CLEAR::storedStar(int k) {
    switch (k) {
        case 1: return ST_CLEAR_1_NUMBER;
        case 2: return ST_CLEAR_2_NUMBER;
        case 3: return ST_CLEAR_3_NUMBER;
        default: return ST_CLEAR_4_NUMBER;
    }
}

// A star earned now or before is kept and shown; it counts into the total only the first time.
void MISSION_CLEAR::rateStar(int k, bool earned, const eng::Ref<eng::SceneObject>& shown) {
    PlayerData* record = data::record();
    int& stored = storedStar(k);
    if (!record || !(earned || stored == 1)) return;
    // With a total of 12, a newly earned star makes it 13 and sets the mark; a second pass finds
    // the mark and leaves 13.
    if (stored == 0) {
        STAR_TOTAL = data::addSaturating(STAR_TOTAL, 1);
        stored = 1;
    }
    ((*record).*(hard() ? kHardStars : kNormalStars)[k - 1])[FINAL_ST_NUM] = 1;
    show(shown, true);
}

void MISSION_CLEAR::showFace() {
    // Any other value leaves the three portraits as the scene set them.
    if (FACE < 0 || FACE > 2) return;
    show(GIRL_FACE, FACE == 0);
    show(KING_FACE, FACE == 1);
    show(QUEEN_FACE, FACE == 2);
}
