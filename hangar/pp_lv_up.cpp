/*
 * Runs the hangar's upgrade screen and the two boxes that mark the chosen plane. Main planes and
 * wing planes follow the same steps: side() gathers pointers to one column's fields, and the
 * shared methods work through them. Each tap goes from the object's name to a choice or a
 * purchase, then showChoice copies the chosen plane's level into PP_LV or MINI_PP_LV, and the text
 * method works out figures and price from that level. That order matters, because the text methods
 * never look at the record themselves. The selection boxes run apart from this and poll the
 * preferences.
 */
#include "hangar/pp_lv_up.h"

#include <array>
#include <cstdio>
#include <limits>

#include "data/data_manager.h"
#include "data/scaling.h"
#include "hangar/tap_ray.h"
#include "lobby/scene_lookup.h"

namespace hangar {

namespace {
// The highest level has no next level for sale: no purse reaches its price.
float priceAt(float base, int level) {
    return level >= data::kMaxLevel ? std::numeric_limits<float>::infinity() : data::grow(base, level, kPriceStep);
}
}  // namespace
float mainPrice(int level) { return priceAt(kMainPriceBase, level); }
float wingPrice(int level) { return priceAt(kWingPriceBase, level); }
float mainAttack(int level) { return data::grow(kMainAttackBase, level, kFigureStep); }
float mainEnergy(int level) { return data::grow(kMainEnergyBase, level, kFigureStep); }
float wingAttack(int level) { return data::grow(kWingAttackBase, level, kFigureStep); }
// Stops at the largest int instead of overflowing, so the next figures then equal the current
// ones. The level labels add their 1 in a long long and need no such stop.
int nextLevel(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }
std::string levelLabel(long long level) { return "LV" + eng::formatN0(static_cast<double>(level)); }

using LevelField = std::int32_t data::PlayerData::*;
using P = data::PlayerData;

// Plane 6 has record fields the hangar leaves alone.
LevelField mainLevelField(int n) {
    // Indexed by plane number, so entry 0 is filler. A null entry means the plane has no level to
    // upgrade, and callers test for it.
    static constexpr std::array<LevelField, 12> kFields = {
        nullptr, &P::PP01_LV, &P::PP02_LV, &P::PP03_LV, &P::PP04_LV, &P::PP05_LV, nullptr,
        &P::PP07_LV, &P::PP08_LV, &P::PP09_LV, &P::PP10_LV, &P::PP11_LV};
    // The number can come straight from the record, where 99 is a possible choice, so the range is
    // checked before the array is read.
    return n >= 1 && n <= 11 ? kFields[n] : nullptr;
}

LevelField wingLevelField(int n) {
    static constexpr std::array<LevelField, 12> kFields = {
        nullptr, &P::MINI_PP01_LV, &P::MINI_PP02_LV, &P::MINI_PP03_LV, &P::MINI_PP04_LV, &P::MINI_PP05_LV, nullptr,
        &P::MINI_PP07_LV, &P::MINI_PP08_LV, &P::MINI_PP09_LV, &P::MINI_PP10_LV, &P::MINI_PP11_LV};
    return n >= 1 && n <= 11 ? kFields[n] : nullptr;
}

namespace {
// Returns 0 unless the text is exactly two digits: "07" gives 7, while "7" and "007" give 0. Since
// no plane is numbered 0, the callers can use 0 as no match.
int twoDigits(std::string_view s) {
    if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return 0;
    return (s[0] - '0') * 10 + (s[1] - '0');
}
}  // namespace

// LV_BUTTEON07 gives 7, LV_BUTTEON99 gives 99 and LV_BUTTEON12 gives 0. Plane 6 and 99 can be
// chosen although mainLevelField has no level for them.
int mainChoiceFor(std::string_view name) {
    constexpr std::string_view kPrefix = "LV_BUTTEON";
    if (!name.starts_with(kPrefix)) return 0;
    const int n = twoDigits(name.substr(kPrefix.size()));
    return (n >= 1 && n <= 11) || n == 99 ? n : 0;
}

// The two prefixes part after "LV_", so no name fits both and the order in which tap tries them
// does not matter. Unlike the main column, 99 is refused here.
int wingChoiceFor(std::string_view name) {
    constexpr std::string_view kPrefix = "LV_MINI_BUTTEON";
    if (!name.starts_with(kPrefix)) return 0;
    const int n = twoDigits(name.substr(kPrefix.size()));
    return n >= 1 && n <= 11 ? n : 0;
}

}  // namespace hangar

namespace {
using Obj = PP_LV_UP::Obj;
using Text = PP_LV_UP::Text;

// The slots whose visibility follows the furthest cleared stage; -1: as the scene sets it.
constexpr std::array<int, 12> kMainOpensAt = {-1, -1, 0, 6, 14, 18, -1, 23, 28, -1, 36, 32};
// Indexed by plane number like the table above, but with its own thresholds: plane 3 opens at 11
// here and at 6 in the main column. The values need not rise with the plane number, as main plane
// 11 opens at 32 and plane 10 at 36, so each entry is tested on its own.
constexpr std::array<int, 12> kWingOpensAt = {-1, -1, 0, 11, 17, 21, -1, -1, 26, 30, 34, 38};

// A label the scene leaves unset is skipped, so a layout may show only some of the figures.
void show(const Text& label, const std::string& text) {
    if (label) label->text = text;
}
void showNumber(const Text& label, float v) { show(label, eng::formatN0(v)); }
}  // namespace

// One hangar column, main or wing: the same steps run over either set of fields.
struct PP_LV_UP::Side {
    // All arrays are indexed by plane number with entry 0 unused. They point at the component's
    // own fields, so a Side must not outlive the component it came from.
    std::array<Obj*, 12> models{}, panels{}, slots{};
    // The component's working copies of the record's levels. A null entry marks a plane without
    // level, model or panel, and the loops test this array before touching the others.
    std::array<int*, 12> copies{};
    hangar::LevelField (*recordField)(int) = nullptr;
    std::int32_t data::PlayerData::*choice = nullptr;
    Obj* box = nullptr;
    // Where the chosen plane's level goes. Its address also tells buy which column it was given.
    int* level = nullptr;
};

PP_LV_UP::Side PP_LV_UP::side(bool wing) {
    Side s;
    if (!wing) {
        s.models = {nullptr, &PP_01_LOBBY, &PP_02_LOBBY, &PP_03_LOBBY, &PP_04_LOBBY, &PP_05_LOBBY, nullptr,
                    &PP_07_LOBBY, &PP_08_LOBBY, &PP_09_LOBBY, &PP_10_LOBBY, &PP_11_LOBBY};
        s.panels = {nullptr, &PP01_PRISE, &PP02_PRISE, &PP03_PRISE, &PP04_PRISE, &PP05_PRISE, nullptr,
                    &PP07_PRISE, &PP08_PRISE, &PP09_PRISE, &PP10_PRISE, &PP11_PRISE};
        // Slot 6 is filled although the model, panel and level of plane 6 are null: its place in
        // the catalogue exists, but nothing is shown or sold for it.
        s.slots = {nullptr, &PP01, &PP02, &PP03, &PP04, &PP05, &PP06, &PP07, &PP08, &PP09, &PP10, &PP11};
        s.copies = {nullptr, &PP01_LV, &PP02_LV, &PP03_LV, &PP04_LV, &PP05_LV, nullptr,
                    &PP07_LV, &PP08_LV, &PP09_LV, &PP10_LV, &PP11_LV};
        s.recordField = hangar::mainLevelField;
        s.choice = &data::PlayerData::PP_NUMBER;
        s.box = &PP_SERECT_UI;
        s.level = &PP_LV;
    } else {
        s.models = {nullptr, &MINI_PP_01_LOBBY, &MINI_PP_02_LOBBY, &MINI_PP_03_LOBBY, &MINI_PP_04_LOBBY,
                    &MINI_PP_05_LOBBY, nullptr, &MINI_PP_07_LOBBY, &MINI_PP_08_LOBBY, &MINI_PP_09_LOBBY,
                    &MINI_PP_10_LOBBY, &MINI_PP_11_LOBBY};
        s.panels = {nullptr, &MINI_PP01_PRISE, &MINI_PP02_PRISE, &MINI_PP03_PRISE, &MINI_PP04_PRISE,
                    &MINI_PP05_PRISE, nullptr, &MINI_PP07_PRISE, &MINI_PP08_PRISE, &MINI_PP09_PRISE,
                    &MINI_PP10_PRISE, &MINI_PP11_PRISE};
        s.slots = {nullptr, &MINI_PP01, &MINI_PP02, &MINI_PP03, &MINI_PP04, &MINI_PP05, &MINI_PP06,
                   &MINI_PP07, &MINI_PP08, &MINI_PP09, &MINI_PP10, &MINI_PP11};
        s.copies = {nullptr, &MINI_PP01_LV, &MINI_PP02_LV, &MINI_PP03_LV, &MINI_PP04_LV, &MINI_PP05_LV, nullptr,
                    &MINI_PP07_LV, &MINI_PP08_LV, &MINI_PP09_LV, &MINI_PP10_LV, &MINI_PP11_LV};
        s.recordField = hangar::wingLevelField;
        s.choice = &data::PlayerData::MINI_PP_NUMBER;
        s.box = &MINI_PP_SERECT_UI;
        s.level = &MINI_PP_LV;
    }
    return s;
}

namespace {
// "PP" 3 "_LV" -> "PP03_LV": the catalogue's fields are numbered with two digits.
std::string slotField(std::string_view prefix, int number, std::string_view suffix) {
    // Twelve characters hold any 32-bit int with its sign and the closing zero, so the number is
    // never cut.
    char digits[12];
    std::snprintf(digits, sizeof digits, "%02d", number);
    std::string name(prefix);
    name += digits;
    name += suffix;
    return name;
}
}  // namespace

// Binds the text names of the fields to the members. The numbered families go through two helpers
// that build each name from the position in the list.
void PP_LV_UP::describe(eng::TypeBuilder<PP_LV_UP>& t) {
    t.field("PN", &PP_LV_UP::PN)
        .field("PP_SERECT_UI", &PP_LV_UP::PP_SERECT_UI)
        .field("MINI_PP_SERECT_UI", &PP_LV_UP::MINI_PP_SERECT_UI)
        .field("COIN_TOTAL", &PP_LV_UP::COIN_TOTAL)
        .field("shortage_PANNEL", &PP_LV_UP::shortage_PANNEL)
        .field("PP_LV", &PP_LV_UP::PP_LV)
        .field("coinp", &PP_LV_UP::coinp);
    // Position decides the name: the third member listed is bound as PP03_LV. Members swapped in a
    // list would still compile and quietly take each other's values.
    const auto ints = [&t](std::string_view prefix, std::string_view suffix, std::array<int PP_LV_UP::*, 11> members) {
        for (int i = 0; i < 11; ++i) t.field(slotField(prefix, i + 1, suffix), members[i]);
    };
    const auto objs = [&t](std::string_view prefix, std::string_view suffix, std::array<Obj PP_LV_UP::*, 11> members) {
        for (int i = 0; i < 11; ++i) t.field(slotField(prefix, i + 1, suffix), members[i]);
    };
    using C = PP_LV_UP;
    ints("PP", "_LV", {&C::PP01_LV, &C::PP02_LV, &C::PP03_LV, &C::PP04_LV, &C::PP05_LV, &C::PP06_LV, &C::PP07_LV,
                       &C::PP08_LV, &C::PP09_LV, &C::PP10_LV, &C::PP11_LV});
    t.field("MINI_PP_LV", &C::MINI_PP_LV).field("MINI_coinp", &C::MINI_coinp);
    ints("MINI_PP", "_LV", {&C::MINI_PP01_LV, &C::MINI_PP02_LV, &C::MINI_PP03_LV, &C::MINI_PP04_LV, &C::MINI_PP05_LV,
                            &C::MINI_PP06_LV, &C::MINI_PP07_LV, &C::MINI_PP08_LV, &C::MINI_PP09_LV, &C::MINI_PP10_LV,
                            &C::MINI_PP11_LV});
    objs("PP", "", {&C::PP01, &C::PP02, &C::PP03, &C::PP04, &C::PP05, &C::PP06, &C::PP07, &C::PP08, &C::PP09, &C::PP10,
                    &C::PP11});
    objs("PP", "_PRISE", {&C::PP01_PRISE, &C::PP02_PRISE, &C::PP03_PRISE, &C::PP04_PRISE, &C::PP05_PRISE,
                          &C::PP06_PRISE, &C::PP07_PRISE, &C::PP08_PRISE, &C::PP09_PRISE, &C::PP10_PRISE,
                          &C::PP11_PRISE});
    objs("MINI_PP", "_PRISE", {&C::MINI_PP01_PRISE, &C::MINI_PP02_PRISE, &C::MINI_PP03_PRISE, &C::MINI_PP04_PRISE,
                               &C::MINI_PP05_PRISE, &C::MINI_PP06_PRISE, &C::MINI_PP07_PRISE, &C::MINI_PP08_PRISE,
                               &C::MINI_PP09_PRISE, &C::MINI_PP10_PRISE, &C::MINI_PP11_PRISE});
    objs("MINI_PP", "", {&C::MINI_PP01, &C::MINI_PP02, &C::MINI_PP03, &C::MINI_PP04, &C::MINI_PP05, &C::MINI_PP06,
                         &C::MINI_PP07, &C::MINI_PP08, &C::MINI_PP09, &C::MINI_PP10, &C::MINI_PP11});
    objs("PP_", "_LOBBY", {&C::PP_01_LOBBY, &C::PP_02_LOBBY, &C::PP_03_LOBBY, &C::PP_04_LOBBY, &C::PP_05_LOBBY,
                           &C::PP_06_LOBBY, &C::PP_07_LOBBY, &C::PP_08_LOBBY, &C::PP_09_LOBBY, &C::PP_10_LOBBY,
                           &C::PP_11_LOBBY});
    // Named by hand, since the helpers number only 1 to 11.
    t.field("PP_99_LOBBY", &C::PP_99_LOBBY);
    objs("MINI_PP_", "_LOBBY", {&C::MINI_PP_01_LOBBY, &C::MINI_PP_02_LOBBY, &C::MINI_PP_03_LOBBY, &C::MINI_PP_04_LOBBY,
                                &C::MINI_PP_05_LOBBY, &C::MINI_PP_06_LOBBY, &C::MINI_PP_07_LOBBY, &C::MINI_PP_08_LOBBY,
                                &C::MINI_PP_09_LOBBY, &C::MINI_PP_10_LOBBY, &C::MINI_PP_11_LOBBY});
    t.field("COIN_TOTAL_TXT", &C::COIN_TOTAL_TXT)
        .field("COIN_LV_UP_PRISE_TXT", &C::COIN_LV_UP_PRISE_TXT)
        .field("MINI_COIN_LV_UP_PRISE_TXT", &C::MINI_COIN_LV_UP_PRISE_TXT)
        .field("PP_AT_TXT", &C::PP_AT_TXT)
        .field("PP_HP_TXT", &C::PP_HP_TXT)
        .field("PP_AT_TXT_1", &C::PP_AT_TXT_1)
        .field("PP_HP_TXT_1", &C::PP_HP_TXT_1)
        .field("PP_AT_NEXT_TXT", &C::PP_AT_NEXT_TXT)
        .field("PP_HP_NEXT_TXT", &C::PP_HP_NEXT_TXT)
        .field("PP_LV_TXT", &C::PP_LV_TXT)
        .field("PP_LV_NEXT_TXT", &C::PP_LV_NEXT_TXT)
        .field("MINI_PP_AT_TXT", &C::MINI_PP_AT_TXT)
        .field("MINI_PP_AT_TXT_1", &C::MINI_PP_AT_TXT_1)
        .field("MINI_PP_AT_NEXT_TXT", &C::MINI_PP_AT_NEXT_TXT)
        .field("MINI_PP_LV_TXT", &C::MINI_PP_LV_TXT)
        .field("MINI_PP_LV_NEXT_TXT", &C::MINI_PP_LV_NEXT_TXT)
        .field("LV_UP_PRISE", &C::LV_UP_PRISE)
        .field("LV_UP_MINI_PRISE", &C::LV_UP_MINI_PRISE)
        .field("PORTAL3", &C::PORTAL3);
}

// Levels are loaded first because the HIDE methods copy the chosen one into PP_LV and MINI_PP_LV,
// and the text methods then read those two. Without a record the coin total and levels stay as the
// scene set them.
void PP_LV_UP::onStart() {
    if (eng::SceneObject* nomal = world().find("PP_NOMAL")) PN = nomal->getComponent<PP_NOMAR>();
    data::PlayerData* record = data::record();
    if (record) COIN_TOTAL = record->coin;
    PP_LV_LOAD();
    MINI_PP_LV_LOAD();
    PP_LOBBY_HIDE();
    MINI_PP_LOBBY_HIDE();
    PP_LV_UP_TEXT();
    MINI_PP_LV_UP_TEXT();
    if (record) {
        if (record->PP_NUMBER == 0) record->PP_NUMBER = 1;
        if (record->MINI_PP_NUMBER == 0) record->MINI_PP_NUMBER = 1;
    }
    showNumber(COIN_TOTAL_TXT, COIN_TOTAL);
    setCatalogue();
}

void PP_LV_UP::onFrame() {
    if (eng::SceneObject* tapped = hangar::tappedObject(world())) tap(tapped->name());
}

// The fixed button names are tried first, then the plane choices; any other name does nothing. The
// two LV_UP buttons only open or close their price panels, and the purchase itself hangs on the
// PRISE buttons.
void PP_LV_UP::tap(std::string_view name) {
    if (name == "PP_LV_UP") {
        if (LV_UP_PRISE) LV_UP_PRISE->setActive(!LV_UP_PRISE->activeSelf());
    } else if (name == "PP_LV_MINI_UP") {
        if (LV_UP_MINI_PRISE) LV_UP_MINI_PRISE->setActive(!LV_UP_MINI_PRISE->activeSelf());
    } else if (name == "COIN_PRISE") {
        upgradeAttempt(false);
    } else if (name == "MINI_COIN_PRISE") {
        upgradeAttempt(true);
    } else if (const int n = hangar::mainChoiceFor(name)) {
        // The record has to change before the two calls below, because showChoice reads the choice
        // back from it. Nothing is saved here; the new choice reaches the file with a later save.
        if (data::PlayerData* record = data::record()) record->PP_NUMBER = n;
        PP_LOBBY_HIDE();
        PP_LV_UP_TEXT();
    } else if (const int w = hangar::wingChoiceFor(name)) {
        if (data::PlayerData* record = data::record()) record->MINI_PP_NUMBER = w;
        MINI_PP_LOBBY_HIDE();
        MINI_PP_LV_UP_TEXT();
    }
}

void PP_LV_UP::loadLevels(const Side& s) {
    const data::PlayerData* record = data::record();
    if (!record) return;
    // The test for a null copy also protects the field lookup, which returns null for plane 6 and
    // could not be applied to the record.
    for (int n = 1; n <= 11; ++n)
        if (s.copies[n]) *s.copies[n] = record->*s.recordField(n);
}

void PP_LV_UP::PP_LV_LOAD() { loadLevels(side(false)); }
void PP_LV_UP::MINI_PP_LV_LOAD() { loadLevels(side(true)); }

// Turns on the chosen plane's model and panel, turns the others off, and publishes its level for
// the text methods. A choice without an entry, such as 0, 6 or 99, turns them all off and leaves
// the level and the box as they were.
void PP_LV_UP::showChoice(const Side& s) {
    const data::PlayerData* record = data::record();
    const int chosen = record ? record->*s.choice : 0;
    for (int n = 1; n <= 11; ++n) {
        if (!s.copies[n]) continue;  // plane 6 has no display here
        const bool on = chosen == n;
        lobby::setActive(*s.models[n], on);
        lobby::setActive(*s.panels[n], on);
        if (!on) continue;
        *s.level = *s.copies[n];
        // The box moves onto the slot's place only when the scene has set both.
        if (*s.box && *s.slots[n]) (*s.box)->transform().setPosition((*s.slots[n])->transform().position());
    }
}

void PP_LV_UP::PP_LOBBY_HIDE() { showChoice(side(false)); }
void PP_LV_UP::MINI_PP_LOBBY_HIDE() { showChoice(side(true)); }

// Besides filling the labels this sets coinp, the price upgradeAttempt compares with the purse. It
// has to run after each change of PP_LV, or the price on sale belongs to another level.
void PP_LV_UP::PP_LV_UP_TEXT() {
    const int L = PP_LV;
    const int next = hangar::nextLevel(L);
    coinp = hangar::mainPrice(L);
    for (const Text* label : {&PP_AT_TXT, &PP_AT_TXT_1}) showNumber(*label, hangar::mainAttack(L));
    for (const Text* label : {&PP_HP_TXT, &PP_HP_TXT_1}) showNumber(*label, hangar::mainEnergy(L));
    showNumber(PP_AT_NEXT_TXT, hangar::mainAttack(next));
    showNumber(PP_HP_NEXT_TXT, hangar::mainEnergy(next));
    show(PP_LV_TXT, hangar::levelLabel(L));
    // Adds in long long, so the label can't overflow where the int level would.
    show(PP_LV_NEXT_TXT, hangar::levelLabel(static_cast<long long>(L) + 1));
    showNumber(COIN_LV_UP_PRISE_TXT, coinp);
}

void PP_LV_UP::MINI_PP_LV_UP_TEXT() {
    const int L = MINI_PP_LV;
    const int next = hangar::nextLevel(L);
    for (const Text* label : {&MINI_PP_AT_TXT, &MINI_PP_AT_TXT_1}) showNumber(*label, hangar::wingAttack(L));
    showNumber(MINI_PP_AT_NEXT_TXT, hangar::wingAttack(next));
    show(MINI_PP_LV_TXT, hangar::levelLabel(L));
    show(MINI_PP_LV_NEXT_TXT, hangar::levelLabel(static_cast<long long>(L) + 1));
    MINI_coinp = hangar::wingPrice(L);
    showNumber(MINI_COIN_LV_UP_PRISE_TXT, MINI_coinp);
}

// Decides between a purchase and the shortage panel. The price used is the one the last text call
// stored, which is also the one on display, while the purse is read afresh from the record. At the
// highest level the price is infinite, so a finite purse ends at the shortage panel.
void PP_LV_UP::upgradeAttempt(bool wing) {
    data::PlayerData* record = data::record();
    if (!record) return;
    const Side s = side(wing);
    if (!s.recordField(record->*s.choice)) return;  // 6, 99: nothing to upgrade
    COIN_TOTAL = record->coin;
    showChoice(s);
    if (COIN_TOTAL >= (wing ? MINI_coinp : coinp)) {
        wing ? MINI_PP_COIN_PRISE() : PP_COIN_PRISE();
        lobby::setActive(PORTAL3, true);
    } else {
        lobby::setActive(shortage_PANNEL, true);
    }
}

// Carries out a purchase without comparing purse and price; upgradeAttempt does that before
// calling. The level goes up in the working copy first and then in the record, and showChoice
// brings it into PP_LV or MINI_PP_LV.
void PP_LV_UP::buy(const Side& s) {
    data::PlayerData* record = data::record();
    if (!record) return;
    const int n = record->*s.choice;
    const hangar::LevelField field = s.recordField(n);
    // The field test has to come first: for a choice of 99 the lookup returns null and the test
    // stops there, before copies, which has 12 entries, is indexed with 99.
    if (!field || !s.copies[n]) return;
    const bool wing = s.level == &MINI_PP_LV;
    *s.copies[n] += 1;
    record->*field = *s.copies[n];
    data::saveRecord();
    showChoice(s);
    wing ? MINI_PP_LV_UP_TEXT() : PP_LV_UP_TEXT();
    // showChoice has already stored the new level, so the price paid is that of the level before
    // it. Going from 4 to 5 costs the price at 4, the amount shown when the button was tapped.
    const float paid = wing ? hangar::wingPrice(*s.level - 1) : hangar::mainPrice(*s.level - 1);
    record->coin -= paid;
    COIN_TOTAL = record->coin;
    data::saveRecord();
    showNumber(COIN_TOTAL_TXT, COIN_TOTAL);
    wing ? MINI_PP_LV_UP_TEXT() : PP_LV_UP_TEXT();
}

void PP_LV_UP::PP_COIN_PRISE() { buy(side(false)); }
void PP_LV_UP::MINI_PP_COIN_PRISE() { buy(side(true)); }

// Shows or hides catalogue slots by the record's FINAL_NUM. With 14, main planes 2, 3 and 4 and
// wing planes 2 and 3 are open. Entries of -1 are not touched. It runs once from onStart, so later
// changes to FINAL_NUM show when the component next starts.
void PP_LV_UP::setCatalogue() {
    const data::PlayerData* record = data::record();
    if (!record) return;
    const Side main = side(false), wing = side(true);
    for (int n = 1; n <= 11; ++n) {
        if (kMainOpensAt[n] >= 0) lobby::setActive(*main.slots[n], record->FINAL_NUM >= kMainOpensAt[n]);
        if (kWingOpensAt[n] >= 0) lobby::setActive(*wing.slots[n], record->FINAL_NUM >= kWingOpensAt[n]);
    }
}

// ---- selection boxes

void SelectBoxBase::moveTo(int n) {
    const std::array<const eng::Ref<eng::SceneObject>*, 12> slots = {nullptr, &PP01, &PP02, &PP03, &PP04, &PP05,
                                                                     &PP06,   &PP07, &PP08, &PP09, &PP10, &PP11};
    // A number outside 1 to 11 or an unset slot leaves the box where it is. That covers 0, the
    // default when the preference has never been stored.
    if (n < 1 || n > 11 || !*slots[n]) return;
    transform().setPosition((*slots[n])->transform().position());
}

// Keeps the box on the plane named by a preference: read, wait, move, then start the named
// sequence again, which makes an endless poll. Both strings are taken by value because the
// coroutine still needs them after the wait, when the caller's arguments may be gone.
eng::Sequence SelectBoxBase::followPreference(std::string key, std::string sequence) {
    // Read before the wait, so a change made during the wait is picked up by the next round, about
    // 0.05 s later.
    const int n = world().preferences().getInt(key, 0);
    co_await eng::wait(0.05f);
    moveTo(n);
    startSequence(sequence);
}

namespace {
// Serves both box classes, whose slot members carry the same names because they share
// SelectBoxBase.
template <class T>
void describeSlots(eng::TypeBuilder<T>& t) {
    t.field("PP01", &T::PP01).field("PP02", &T::PP02).field("PP03", &T::PP03).field("PP04", &T::PP04)
        .field("PP05", &T::PP05).field("PP06", &T::PP06).field("PP07", &T::PP07).field("PP08", &T::PP08)
        .field("PP09", &T::PP09).field("PP10", &T::PP10).field("PP11", &T::PP11);
}
}  // namespace

void PP_SELECT_UI::describe(eng::TypeBuilder<PP_SELECT_UI>& t) {
    t.field("PP_NUMBER", &PP_SELECT_UI::PP_NUMBER);
    describeSlots(t);
    t.field("COIN_TOTAL_TXT", &PP_SELECT_UI::COIN_TOTAL_TXT);
    // startSequence finds the coroutine by this text, so it must match the name used in onStart
    // and the one handed to followPreference.
    t.sequence("PP_SELECT_BOX_MOVE", &PP_SELECT_UI::PP_SELECT_BOX_MOVE);
}
// Read at creation so that onStart can place the box at once, without waiting for the first poll.
// The number comes from the preferences and not from the record PP_LV_UP writes.
void PP_SELECT_UI::onCreate() { PP_NUMBER = world().preferences().getInt("PP_NUMBER", 0); }
void PP_SELECT_UI::onStart() {
    moveTo(PP_NUMBER);
    startSequence("PP_SELECT_BOX_MOVE");
}
// Passes its own registered name, which is how followPreference knows what to start again.
eng::Sequence PP_SELECT_UI::PP_SELECT_BOX_MOVE() { return followPreference("PP_NUMBER", "PP_SELECT_BOX_MOVE"); }

void MINI_PP_SELECT_UI::describe(eng::TypeBuilder<MINI_PP_SELECT_UI>& t) {
    t.field("MINI_PP_NUMBER", &MINI_PP_SELECT_UI::MINI_PP_NUMBER);
    describeSlots(t);
    t.sequence("MINI_PP_SELECT_BOX_MOVE", &MINI_PP_SELECT_UI::MINI_PP_SELECT_BOX_MOVE);
}
void MINI_PP_SELECT_UI::onCreate() { MINI_PP_NUMBER = world().preferences().getInt("MINI_PP_NUMBER", 0); }
void MINI_PP_SELECT_UI::onStart() {
    moveTo(MINI_PP_NUMBER);
    startSequence("MINI_PP_SELECT_BOX_MOVE");
}
// Same loop as the main box, under its own key and sequence name, so the two boxes poll
// independently.
eng::Sequence MINI_PP_SELECT_UI::MINI_PP_SELECT_BOX_MOVE() {
    return followPreference("MINI_PP_NUMBER", "MINI_PP_SELECT_BOX_MOVE");
}
