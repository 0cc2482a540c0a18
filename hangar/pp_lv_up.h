#pragma once
// The hangar on the lobby's first screen: which planes are offered, which one is
// chosen and shown, its figures and the price of its next level, and the upgrade.
// PP_SELECT_UI / MINI_PP_SELECT_UI keep a selection box on the slot a preference names.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/player_data.h"
#include "data/pp_nomar.h"
#include "engine/engine.h"

namespace hangar {

inline constexpr float kMainPriceBase = 200, kWingPriceBase = 70;
inline constexpr float kMainAttackBase = 40, kMainEnergyBase = 100, kWingAttackBase = 20;
inline constexpr float kFigureStep = 11.5f, kPriceStep = 7;

// The figures of a level, grown step by step in single precision.
float mainPrice(int level);
float wingPrice(int level);
float mainAttack(int level);
float mainEnergy(int level);
float wingAttack(int level);
std::string levelLabel(long long level);  // "LV3"
int nextLevel(int level);                // the level after, held at the largest level

// The record's level field of a plane the hangar upgrades (1-5, 7-11), else null.
std::int32_t data::PlayerData::*mainLevelField(int n);
std::int32_t data::PlayerData::*wingLevelField(int n);

// The plane a button name chooses: "LV_BUTTEON07" -> 7 ("LV_BUTTEON99" -> 99), 0 for other names.
int mainChoiceFor(std::string_view objectName);
int wingChoiceFor(std::string_view objectName);

}  // namespace hangar

class PP_LV_UP : public eng::Component {
public:
    using Obj = eng::Ref<eng::SceneObject>;
    using Text = eng::Ref<eng::TextLabel>;

    eng::Ref<PP_NOMAR> PN;
    Obj PP_SERECT_UI, MINI_PP_SERECT_UI;
    float COIN_TOTAL = 0;
    Obj shortage_PANNEL;
    int PP_LV = 0;
    float coinp = 0;
    int PP01_LV = 1, PP02_LV = 1, PP03_LV = 1, PP04_LV = 1, PP05_LV = 1, PP06_LV = 1, PP07_LV = 1, PP08_LV = 1,
        PP09_LV = 1, PP10_LV = 1, PP11_LV = 1;
    int MINI_PP_LV = 0;
    float MINI_coinp = 0;
    int MINI_PP01_LV = 1, MINI_PP02_LV = 1, MINI_PP03_LV = 1, MINI_PP04_LV = 1, MINI_PP05_LV = 1, MINI_PP06_LV = 1,
        MINI_PP07_LV = 1, MINI_PP08_LV = 1, MINI_PP09_LV = 1, MINI_PP10_LV = 1, MINI_PP11_LV = 1;
    Obj PP01, PP02, PP03, PP04, PP05, PP06, PP07, PP08, PP09, PP10, PP11;  // main slots
    Obj PP01_PRISE, PP02_PRISE, PP03_PRISE, PP04_PRISE, PP05_PRISE, PP06_PRISE, PP07_PRISE, PP08_PRISE, PP09_PRISE,
        PP10_PRISE, PP11_PRISE;
    Obj MINI_PP01_PRISE, MINI_PP02_PRISE, MINI_PP03_PRISE, MINI_PP04_PRISE, MINI_PP05_PRISE, MINI_PP06_PRISE,
        MINI_PP07_PRISE, MINI_PP08_PRISE, MINI_PP09_PRISE, MINI_PP10_PRISE, MINI_PP11_PRISE;
    Obj MINI_PP01, MINI_PP02, MINI_PP03, MINI_PP04, MINI_PP05, MINI_PP06, MINI_PP07, MINI_PP08, MINI_PP09, MINI_PP10,
        MINI_PP11;  // wing slots
    Obj PP_01_LOBBY, PP_02_LOBBY, PP_03_LOBBY, PP_04_LOBBY, PP_05_LOBBY, PP_06_LOBBY, PP_07_LOBBY, PP_08_LOBBY,
        PP_09_LOBBY, PP_10_LOBBY, PP_11_LOBBY, PP_99_LOBBY;
    Obj MINI_PP_01_LOBBY, MINI_PP_02_LOBBY, MINI_PP_03_LOBBY, MINI_PP_04_LOBBY, MINI_PP_05_LOBBY, MINI_PP_06_LOBBY,
        MINI_PP_07_LOBBY, MINI_PP_08_LOBBY, MINI_PP_09_LOBBY, MINI_PP_10_LOBBY, MINI_PP_11_LOBBY;
    Text COIN_TOTAL_TXT, COIN_LV_UP_PRISE_TXT, MINI_COIN_LV_UP_PRISE_TXT;
    Text PP_AT_TXT, PP_HP_TXT, PP_AT_TXT_1, PP_HP_TXT_1, PP_AT_NEXT_TXT, PP_HP_NEXT_TXT, PP_LV_TXT, PP_LV_NEXT_TXT;
    Text MINI_PP_AT_TXT, MINI_PP_AT_TXT_1, MINI_PP_AT_NEXT_TXT, MINI_PP_LV_TXT, MINI_PP_LV_NEXT_TXT;
    Obj LV_UP_PRISE, LV_UP_MINI_PRISE;
    Obj PORTAL3;

    static void describe(eng::TypeBuilder<PP_LV_UP>& t);

    void onStart() override;
    void onFrame() override;

    void PP_LV_LOAD();
    void MINI_PP_LV_LOAD();
    void PP_LOBBY_HIDE();
    void MINI_PP_LOBBY_HIDE();
    void PP_LV_UP_TEXT();
    void MINI_PP_LV_UP_TEXT();
    void PP_COIN_PRISE();
    void MINI_PP_COIN_PRISE();

    // What a tap on the named object does (the tap ray calls this).
    void tap(std::string_view objectName);

private:
    struct Side;
    Side side(bool wing);
    void loadLevels(const Side& s);
    void showChoice(const Side& s);
    void buy(const Side& s);
    void upgradeAttempt(bool wing);
    void setCatalogue();
};

// ---- selection boxes following the preference keys
struct SelectBoxBase : eng::Component {
    eng::Ref<eng::SceneObject> PP01, PP02, PP03, PP04, PP05, PP06, PP07, PP08, PP09, PP10, PP11;  // slots

protected:
    void moveTo(int n);
    eng::Sequence followPreference(std::string key, std::string sequence);
};

class PP_SELECT_UI : public SelectBoxBase {
public:
    int PP_NUMBER = 0;
    eng::Ref<eng::TextLabel> COIN_TOTAL_TXT;

    static void describe(eng::TypeBuilder<PP_SELECT_UI>& t);
    void onCreate() override;
    void onStart() override;
    eng::Sequence PP_SELECT_BOX_MOVE();
};

class MINI_PP_SELECT_UI : public SelectBoxBase {
public:
    int MINI_PP_NUMBER = 0;

    static void describe(eng::TypeBuilder<MINI_PP_SELECT_UI>& t);
    void onCreate() override;
    void onStart() override;
    eng::Sequence MINI_PP_SELECT_BOX_MOVE();
};
