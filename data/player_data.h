#pragma once
// The save record: everything the player owns and has achieved, and its JSON form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/fields.h"

namespace data {

// Every record this game creates carries this marker; the cloud load accepts only records that do.
inline constexpr std::int32_t kRecordMarker = 0x50484F21;

inline constexpr int kStageSlots = 52;  // index = stage number; 0 is never a stage
using StarRow = std::array<std::int32_t, kStageSlots>;

struct PlayerData {
    std::int32_t PHO = kRecordMarker;  // record marker, never changed
    float coin = 0;                    // the purse
    std::int32_t TOTAL_SCORE = 0;      // raw coin scores of all stage ends
    std::int32_t PP01_LV = 0;          // upgrade level of main plane 1 ...
    std::int32_t PP02_LV = 0;
    std::int32_t PP03_LV = 0;
    std::int32_t PP04_LV = 0;
    std::int32_t PP05_LV = 0;
    std::int32_t PP06_LV = 0;
    std::int32_t PP07_LV = 0;
    std::int32_t PP08_LV = 0;
    std::int32_t PP09_LV = 0;
    std::int32_t PP10_LV = 0;
    std::int32_t PP11_LV = 0;          // ... and 11
    std::int32_t MINI_PP01_LV = 0;     // upgrade level of wing plane 1 ...
    std::int32_t MINI_PP02_LV = 0;
    std::int32_t MINI_PP03_LV = 0;
    std::int32_t MINI_PP04_LV = 0;
    std::int32_t MINI_PP05_LV = 0;
    std::int32_t MINI_PP06_LV = 0;
    std::int32_t MINI_PP07_LV = 0;
    std::int32_t MINI_PP08_LV = 0;
    std::int32_t MINI_PP09_LV = 0;
    std::int32_t MINI_PP10_LV = 0;
    std::int32_t MINI_PP11_LV = 0;     // ... and 11
    std::int32_t PP_NUMBER = 0;        // selected main plane; 0 counts as 1
    std::int32_t MINI_PP_NUMBER = 0;   // selected wing plane; 0 counts as 1
    std::string ST_NUMBER_d;           // scene name of the stage last chosen
    std::int32_t FINAL_ST_NUM = 0;     // reserved, carried along
    std::int32_t FINAL_NUM = 0;        // highest stage ever cleared
    float PP_ENERGY = 0;               // reserved, carried along
    StarRow ST_CLEAR_1_NUMBER{};       // stars of the normal stages
    StarRow ST_CLEAR_2_NUMBER{};
    StarRow ST_CLEAR_3_NUMBER{};
    StarRow ST_CLEAR_4_NUMBER{};
    StarRow H_ST_CLEAR_1_NUMBER{};     // stars of the hard stages
    StarRow H_ST_CLEAR_2_NUMBER{};
    StarRow H_ST_CLEAR_3_NUMBER{};
    StarRow H_ST_CLEAR_4_NUMBER{};
    std::int32_t STAR_TOTAL = 0;       // stars earned, both difficulties
    std::int32_t LANGUAGE = 0;         // 0..3 text set, 99 none chosen yet
    std::int32_t Stage_difficulty = 0; // 0 normal, 1 hard

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

// Adds to a counter that only grows (scores, stars), saturating at the 32-bit limits
// instead of wrapping; the amount is truncated toward zero, and NaN adds nothing.
std::int32_t addSaturating(std::int32_t counter, double amount);

// The game's plane numbers: main and wing planes 1 ... 11, the special planes 99 and 999.
bool isPlaneNumber(std::int32_t n);
// The plane a recorded choice flies: 0, "none chosen yet" (a record that never saw
// the hangar), flies plane 1. Every reader of a choice goes through here.
std::int32_t planeToFly(std::int32_t choice);

// Adds to the coin purse, saturating at the largest float instead of becoming infinite
// (which no save can hold); a NaN amount adds nothing.
float addToPurse(float purse, float amount);

// What a first start plays with before any file exists.
PlayerData initialRecord();

// Visits every field with its key, in the declared order (which is the file's key order).
template <class Record, class Visit>
void forEachRecordField(Record& r, Visit&& v) {
    v("PHO", r.PHO);
    v("coin", r.coin);
    v("TOTAL_SCORE", r.TOTAL_SCORE);
    v("PP01_LV", r.PP01_LV);
    v("PP02_LV", r.PP02_LV);
    v("PP03_LV", r.PP03_LV);
    v("PP04_LV", r.PP04_LV);
    v("PP05_LV", r.PP05_LV);
    v("PP06_LV", r.PP06_LV);
    v("PP07_LV", r.PP07_LV);
    v("PP08_LV", r.PP08_LV);
    v("PP09_LV", r.PP09_LV);
    v("PP10_LV", r.PP10_LV);
    v("PP11_LV", r.PP11_LV);
    v("MINI_PP01_LV", r.MINI_PP01_LV);
    v("MINI_PP02_LV", r.MINI_PP02_LV);
    v("MINI_PP03_LV", r.MINI_PP03_LV);
    v("MINI_PP04_LV", r.MINI_PP04_LV);
    v("MINI_PP05_LV", r.MINI_PP05_LV);
    v("MINI_PP06_LV", r.MINI_PP06_LV);
    v("MINI_PP07_LV", r.MINI_PP07_LV);
    v("MINI_PP08_LV", r.MINI_PP08_LV);
    v("MINI_PP09_LV", r.MINI_PP09_LV);
    v("MINI_PP10_LV", r.MINI_PP10_LV);
    v("MINI_PP11_LV", r.MINI_PP11_LV);
    v("PP_NUMBER", r.PP_NUMBER);
    v("MINI_PP_NUMBER", r.MINI_PP_NUMBER);
    v("ST_NUMBER_d", r.ST_NUMBER_d);
    v("FINAL_ST_NUM", r.FINAL_ST_NUM);
    v("FINAL_NUM", r.FINAL_NUM);
    v("PP_ENERGY", r.PP_ENERGY);
    v("ST_CLEAR_1_NUMBER", r.ST_CLEAR_1_NUMBER);
    v("ST_CLEAR_2_NUMBER", r.ST_CLEAR_2_NUMBER);
    v("ST_CLEAR_3_NUMBER", r.ST_CLEAR_3_NUMBER);
    v("ST_CLEAR_4_NUMBER", r.ST_CLEAR_4_NUMBER);
    v("H_ST_CLEAR_1_NUMBER", r.H_ST_CLEAR_1_NUMBER);
    v("H_ST_CLEAR_2_NUMBER", r.H_ST_CLEAR_2_NUMBER);
    v("H_ST_CLEAR_3_NUMBER", r.H_ST_CLEAR_3_NUMBER);
    v("H_ST_CLEAR_4_NUMBER", r.H_ST_CLEAR_4_NUMBER);
    v("STAR_TOTAL", r.STAR_TOTAL);
    v("LANGUAGE", r.LANGUAGE);
    v("Stage_difficulty", r.Stage_difficulty);
}

// ---- JSON form (the save file and the cloud slot share it)
eng::Json recordToJsonValue(const PlayerData& record);
std::string recordToJson(const PlayerData& record);  // compact, keys in declared order
// Overwrites the fields whose keys the object holds; unknown keys are ignored. On a value of
// the wrong kind for its field (text for a number, 2.5 for an integer) nothing is changed and
// false is returned with the reason. A number too wide for its field (coin 1e39, TOTAL_SCORE
// 2^31) is read as the nearest value the field holds and then, like any value outside the
// field's range, brought into that range; each such value is logged with what the file held.
bool applyRecordJson(const eng::Json& object, PlayerData& into, std::string* error);
// A record from file text: missing keys keep their record defaults. Nullopt with the reason
// for text that is not a bounded JSON object of values of their fields' kinds.
std::optional<PlayerData> recordFromJson(std::string_view text, std::string* error);

}  // namespace data

namespace eng {
// Lets a store object in a scene carry its own initial record values.
template <>
struct FieldCodec<data::PlayerData> {
    static void read(data::PlayerData& v, const Json& j, ReadContext&) {
        std::string error;
        if (!j.is_object()) throw FieldError("expected an object of record fields");
        if (!data::applyRecordJson(j, v, &error)) throw FieldError(error);
    }
    static Json write(const data::PlayerData& v) { return data::recordToJsonValue(v); }
    static void remap(data::PlayerData&, const RemapTable&) {}
};
}  // namespace eng
