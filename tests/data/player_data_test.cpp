/*
 * Checks the player record apart from any world: its defaults, its JSON text in both directions,
 * and the arithmetic on counters, purse and growth. Reading has three outcomes that the tests keep
 * apart: a fitting value is taken as it is, a number outside its range is brought into it with one
 * log line, and a value of the wrong kind refuses the whole text with a reason. Most round trips
 * use distinctRecord(), which fills the fields through forEachRecordField and therefore takes in a
 * newly declared field without a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <type_traits>

#include "data/player_data.h"
#include "data/scaling.h"
#include "engine/json_io.h"
#include "engine/log.h"

using data::PlayerData;

namespace {

// Every field gets a value of its own, so a swapped or dropped field shows.
PlayerData distinctRecord() {
    PlayerData r;
    // One counter runs through all fields, and a star row uses up 52 numbers of it, one per entry,
    // so two entries swapped within a row show as well.
    int next = 1;
    data::forEachRecordField(r, [&](const char* key, auto& field) {
        using F = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<F, data::StarRow>) {
            for (auto& v : field) v = next++;
        } else if constexpr (std::is_same_v<F, std::string>) {
            field = std::string("A_STAGE_") + std::to_string(next++) + key;
        } else if constexpr (std::is_same_v<F, float>) {
            // The fraction shows if a float is cut to a whole number on its way through the file.
            field = static_cast<float>(next++) + 0.1f;
        } else {
            // Gives 107 for the first number and 499 for the 57th, just under the level 500 that
            // the edge test below accepts. A level field declared so late that it gets a higher
            // number would be lowered on reading, and the round trip would fail.
            field = next++ * 7 + 100;  // within every counter's and level's range
        }
    });
    // Fields that hold one of a few values get distinct ones of them.
    r.PP_NUMBER = 7;
    // The general values, 107 and up, do not suit these fields: a LANGUAGE of that size, for one,
    // is read back as 99, and the record would no longer equal the one written.
    r.MINI_PP_NUMBER = 3;
    r.ST_NUMBER_d = "A_STAGE_12";
    r.FINAL_ST_NUM = 40;
    r.FINAL_NUM = 41;
    r.LANGUAGE = 2;
    r.Stage_difficulty = 1;
    return r;
}

// A parse failure is recorded without ending the test; the caller then goes on with a null value,
// so the checks that follow fail too.
eng::Json parsed(const std::string& text) {
    std::string error;
    auto j = eng::parseJsonBounded(text, &error);
    EXPECT_TRUE(j) << error;
    return j ? *j : eng::Json();
}

}  // namespace

TEST(PlayerRecord, NewRecordHasTheMarkerAndZeros) {
    PlayerData r;
    EXPECT_EQ(r.PHO, data::kRecordMarker);
    EXPECT_NE(data::kRecordMarker, 0);
    EXPECT_EQ(r.coin, 0);
    EXPECT_EQ(r.ST_NUMBER_d, "");
    EXPECT_EQ(r.H_ST_CLEAR_4_NUMBER, data::StarRow{});
    // A default record and the record of a new game are two things: the first has no coins, the
    // second starts with 400 and with PP02_LV at 2.
    const PlayerData first = data::initialRecord();
    EXPECT_EQ(first.coin, 400);
    EXPECT_EQ(first.PP02_LV, 2);
}

TEST(PlayerRecord, WriteAndReadBackGivesEveryFieldAndEveryStarEntry) {
    // This only comes back equal because each value in it lies inside its field's range; reading
    // would change others.
    const PlayerData r = distinctRecord();
    std::string error;
    auto back = data::recordFromJson(data::recordToJson(r), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
}

// The shortest digits of the largest float ("3.4028235e+38") are a little above it as a
// double; a purse at the top must still read back, or the whole record would be refused.
TEST(PlayerRecord, FloatsAtTheirEdgesWriteAndReadBack) {
    constexpr float kTop = std::numeric_limits<float>::max();
    for (const float v : {kTop, -kTop, std::numeric_limits<float>::denorm_min(), -0.0f, 973.48f}) {
        PlayerData r = distinctRecord();
        // The test lets -0.0f through to the purse, since it is not less than zero, and it
        // compares equal to 0 in any case.
        r.coin = v < 0 ? 0 : v;  // the purse is never negative
        // This field takes either sign, so the negative edge is tested here and not in the purse.
        r.PP_ENERGY = v;
        std::string error;
        auto back = data::recordFromJson(data::recordToJson(r), &error);
        ASSERT_TRUE(back) << v << ": " << error;
        EXPECT_EQ(*back, r) << v;
    }
}

TEST(PlayerRecord, FileKeysComeInDeclaredOrderWithTheFileTypes) {
    const eng::Json j = parsed(data::recordToJson(distinctRecord()));
    // Relies on eng::Json keeping keys in the order they were inserted; with a type that sorts
    // them the comparison below would say nothing about the text.
    std::vector<std::string> keys, expected;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    PlayerData r;
    data::forEachRecordField(r, [&](const char* key, const auto&) { expected.push_back(key); });
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(j["PHO"].is_number_integer());
    EXPECT_TRUE(j["coin"].is_number());
    EXPECT_TRUE(j["ST_NUMBER_d"].is_string());
    ASSERT_TRUE(j["H_ST_CLEAR_2_NUMBER"].is_array());
    EXPECT_EQ(j["H_ST_CLEAR_2_NUMBER"].size(), 52u);
}

TEST(PlayerRecord, KeysInAnyOrderLoadTheSameRecord) {
    const PlayerData r = distinctRecord();
    const eng::Json j = parsed(data::recordToJson(r));
    eng::Json reversed = eng::Json::object();
    // The pairs are copied into a vector so that they can be walked from the back; inserting them
    // in that order gives a file with its last key first.
    std::vector<std::pair<std::string, eng::Json>> items;
    for (auto& [k, v] : j.items()) items.emplace_back(k, v);
    for (auto it = items.rbegin(); it != items.rend(); ++it) reversed[it->first] = it->second;
    auto back = data::recordFromJson(reversed.dump(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

TEST(PlayerRecord, MissingKeysTakeRecordDefaultsNotInitialValues) {
    // The initial record is used because its 400 coins and level 2 differ from the defaults, so a
    // zero after reading can only come from the default.
    PlayerData r = data::initialRecord();
    r.PHO = 17;
    r.FINAL_NUM = 9;
    eng::Json j = parsed(data::recordToJson(r));
    j.erase("PHO");
    j.erase("coin");
    j.erase("PP02_LV");
    auto back = data::recordFromJson(j.dump(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PHO, data::kRecordMarker);
    EXPECT_EQ(back->coin, 0);
    EXPECT_EQ(back->PP02_LV, 0);
    EXPECT_EQ(back->FINAL_NUM, 9);
}

TEST(PlayerRecord, StarArraysOfAnotherLengthAreBroughtTo52) {
    eng::Json longRow = eng::Json::array();
    // Each entry holds its own index, so entry 51 must read 51, and the eight entries from 52 to
    // 59 are dropped. A short row is filled up with zeros, and an empty one becomes all zeros.
    for (int i = 0; i < 60; ++i) longRow.push_back(i);
    eng::Json j = {{"ST_CLEAR_1_NUMBER", {1, 0, 1}}, {"ST_CLEAR_2_NUMBER", longRow}, {"ST_CLEAR_3_NUMBER", eng::Json::array()}};
    auto back = data::recordFromJson(j.dump(), nullptr);
    ASSERT_TRUE(back);
    data::StarRow first{};
    first[0] = 1;
    first[2] = 1;
    EXPECT_EQ(back->ST_CLEAR_1_NUMBER, first);
    EXPECT_EQ(back->ST_CLEAR_2_NUMBER[51], 51);
    EXPECT_EQ(back->ST_CLEAR_3_NUMBER, data::StarRow{});
}

TEST(PlayerRecord, UnknownKeysAreIgnored) {
    auto back = data::recordFromJson(R"({"coin":5,"VERSION":3,"extra":{"a":[1,2]}})", nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->coin, 5);
}

TEST(PlayerRecord, TextThatIsNotARecordOfFittingValuesIsRefused) {
    const std::string valid = data::recordToJson(distinctRecord());
    // The 100 arrays inside the object go past the parser's nesting bound, while the 61 levels
    // built in ReadsEverythingTheFormatAllows stay within it. A changed bound has to lie between
    // the two.
    std::string deep = R"({"x":)" + std::string(100, '[') + std::string(100, ']') + "}";
    // 3u << 20 is 3145728 characters, which makes the text too long before its content matters.
    std::string huge = R"({"ST_NUMBER_d":")" + std::string(3u << 20, 'A') + R"("})";
    struct Case {
        const char* what;
        std::string text;
    };
    // What counts here is the kind of value, not its size: 2147483648.5 is refused for its
    // fraction, whereas a whole 2147483648 in the same field is merely brought down to 2147483647.
    const Case cases[] = {
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"a number", "42"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"garbage", "\x01\x02garbage{{"},
        {"coin beyond double", R"({"coin":1e400})"},  // no double holds it: not a number the parser reads
        {"coin as text", R"({"coin":"many"})"},
        {"fraction for an integer", R"({"PP_NUMBER":1.5})"},
        {"fraction beyond 32 bits", R"({"TOTAL_SCORE":2147483648.5})"},
        {"star entry as text", R"({"H_ST_CLEAR_1_NUMBER":[1,"1"]})"},
        {"star row not an array", R"({"ST_CLEAR_4_NUMBER":7})"},
        {"stage name as number", R"({"ST_NUMBER_d":5})"},
        {"null value", R"({"LANGUAGE":null})"},
        {"deep nesting", deep},
        {"several megabytes", huge},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(data::recordFromJson(c.text, &error)) << c.what;
        // Each refusal has to give a reason, not just fail.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PlayerRecord, AValueThatDoesNotFitChangesNothingWhenApplied) {
    PlayerData r = distinctRecord();
    const PlayerData before = r;
    // The coin fits and comes first, so a reader that stored fields as it went would leave 1 in
    // the purse before it met the text in LANGUAGE.
    const eng::Json j = {{"coin", 1}, {"LANGUAGE", "ko"}};
    EXPECT_FALSE(data::applyRecordJson(j, r, nullptr));
    EXPECT_EQ(r, before);
}

// A save written by the game as it is today: every field read as written, and
// written back byte for byte.
TEST(PlayerRecord, ASaveOfTodayLoadsExactlyAndWritesBackTheSameText) {
    // Binary mode keeps line ends as they are on disk; the last check compares the text byte for
    // byte.
    std::ifstream in(std::string(SKY_TEST_DIR) + "/data/fixtures/save_today.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that cannot be opened gives an empty text, so the test stops here with a clear
    // cause.
    ASSERT_FALSE(text.empty());
    eng::LogCapture log;
    std::string error;
    auto r = data::recordFromJson(text, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(log.text(), "");  // nothing brought into range
    EXPECT_EQ(r->coin, 12345.67f);
    EXPECT_EQ(r->TOTAL_SCORE, 98765);
    EXPECT_EQ(r->PP02_LV, 17);
    EXPECT_EQ(r->MINI_PP03_LV, 6);
    EXPECT_EQ(r->PP_NUMBER, 7);
    EXPECT_EQ(r->ST_NUMBER_d, "A_STAGE_23");
    EXPECT_EQ(r->FINAL_NUM, 22);
    EXPECT_EQ(r->H_ST_CLEAR_2_NUMBER[41], 1);
    EXPECT_EQ(r->STAR_TOTAL, 60);
    EXPECT_EQ(r->LANGUAGE, 1);
    EXPECT_EQ(data::recordToJson(*r), text);
}

// What the format allows is read: integral numbers for integers, unknown keys
// however deep within the bound, extra star entries whatever they hold.
TEST(PlayerRecord, ReadsEverythingTheFormatAllows) {
    std::string deepUnknown = R"({"PP_NUMBER":4,"FUTURE":)";
    // Each round opens an object and an array, so 30 rounds and the outer object make 61 levels.
    // The closing loop has to append the same number of pairs in reverse.
    for (int i = 0; i < 30; ++i) deepUnknown += R"({"k":[)";
    deepUnknown += "1";
    for (int i = 0; i < 30; ++i) deepUnknown += "]}";
    deepUnknown += "}";
    eng::Json extraStars = eng::Json::array();
    // Fills all 52 places with valid entries, so the odd ones appended next land at index 52 and
    // beyond, where their kind is not looked at. Within the first 52, a text entry would refuse
    // the record.
    for (int i = 0; i < 52; ++i) extraStars.push_back(i == 5 ? 1 : 0);
    for (const eng::Json& odd : {eng::Json("text"), eng::Json(2.5), eng::Json(nullptr), eng::Json::object(), eng::Json(1e300)})
        extraStars.push_back(odd);
    const eng::Json withStars = {{"ST_CLEAR_3_NUMBER", extraStars}};

    // Whole numbers count as integers however they are spelled: 2.0 gives 2, -0.0 gives 0 and 1e1
    // gives 10.
    auto a = data::recordFromJson(R"({"PP01_LV":2.0,"TOTAL_SCORE":-0.0,"FINAL_NUM":1e1,"coin":3})", nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->PP01_LV, 2);
    EXPECT_EQ(a->TOTAL_SCORE, 0);
    EXPECT_EQ(a->FINAL_NUM, 10);
    auto b = data::recordFromJson(deepUnknown, nullptr);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->PP_NUMBER, 4);
    auto c = data::recordFromJson(withStars.dump(), nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ST_CLEAR_3_NUMBER[5], 1);
}

// Values no play produces, and numbers too wide for their fields, are brought into
// range by the same rules, each with one line giving what the file held, and the rest
// of the record is kept.
TEST(PlayerRecord, OutOfRangeValuesAreBroughtIntoRangeWithAReason) {
    constexpr float kTopFloat = std::numeric_limits<float>::max();
    // One field per case, because the loop takes the first key as the field under test and expects
    // a single log line.
    struct Case {
        const char* json;
        std::function<bool(const PlayerData&)> holds;
        const char* said = nullptr;  // the line, where the case is about what it tells
    };
    // Not all fields go to the nearest edge. Counters, levels and FINAL_NUM do, so 52 becomes 51,
    // but PP_NUMBER falls back to 1, ST_NUMBER_d to an empty name and LANGUAGE to 99. A number too
    // wide for 32 bits takes both steps: 3000000000 for PP_NUMBER is first 2147483647, then 1.
    const Case cases[] = {
        {R"({"PP01_LV":2147483647})", [](const PlayerData& r) { return r.PP01_LV == data::kMaxLevel; }},
        {R"({"MINI_PP11_LV":-3})", [](const PlayerData& r) { return r.MINI_PP11_LV == 0; }},
        {R"({"TOTAL_SCORE":-5})", [](const PlayerData& r) { return r.TOTAL_SCORE == 0; }},
        {R"({"STAR_TOTAL":-1})", [](const PlayerData& r) { return r.STAR_TOTAL == 0; }},
        {R"({"coin":-20})", [](const PlayerData& r) { return r.coin == 0; }},
        {R"({"PP_NUMBER":-5})", [](const PlayerData& r) { return r.PP_NUMBER == 1; }},
        {R"({"PP_NUMBER":2147483647})", [](const PlayerData& r) { return r.PP_NUMBER == 1; }},
        {R"({"MINI_PP_NUMBER":12})", [](const PlayerData& r) { return r.MINI_PP_NUMBER == 1; }},
        {R"({"FINAL_NUM":52})", [](const PlayerData& r) { return r.FINAL_NUM == 51; }},
        {R"({"FINAL_ST_NUM":-1})", [](const PlayerData& r) { return r.FINAL_ST_NUM == 0; }},
        {R"({"ST_NUMBER_d":"../../etc/passwd"})", [](const PlayerData& r) { return r.ST_NUMBER_d.empty(); }},
        {R"({"ST_NUMBER_d":"A_STAGE_0"})", [](const PlayerData& r) { return r.ST_NUMBER_d.empty(); }},
        {R"({"ST_NUMBER_d":"A_STAGE_99"})", [](const PlayerData& r) { return r.ST_NUMBER_d.empty(); }},
        {R"({"LANGUAGE":7})", [](const PlayerData& r) { return r.LANGUAGE == 99; }},
        {R"({"Stage_difficulty":2})", [](const PlayerData& r) { return r.Stage_difficulty == 0; }},
        // Too wide for the field: read as the nearest value it holds, then its range rule.
        {R"({"TOTAL_SCORE":2147483648})", [](const PlayerData& r) { return r.TOTAL_SCORE == 2147483647; },
         R"("TOTAL_SCORE" 2147483648 is out of range; read as 2147483647)"},
        {R"({"TOTAL_SCORE":-3000000000})", [](const PlayerData& r) { return r.TOTAL_SCORE == 0; },
         R"("TOTAL_SCORE" -3000000000 is out of range; read as 0)"},
        {R"({"STAR_TOTAL":18446744073709551615})", [](const PlayerData& r) { return r.STAR_TOTAL == 2147483647; }},
        {R"({"PP_NUMBER":3000000000})", [](const PlayerData& r) { return r.PP_NUMBER == 1; },
         R"("PP_NUMBER" 3000000000 is out of range; read as 1)"},
        {R"({"PP03_LV":1e10})", [](const PlayerData& r) { return r.PP03_LV == data::kMaxLevel; }},
        {R"({"FINAL_NUM":-1e300})", [](const PlayerData& r) { return r.FINAL_NUM == 0; }},
        {R"({"coin":1e39})", [=](const PlayerData& r) { return r.coin == kTopFloat; },
         R"("coin" 1e+39 is out of range; read as 3.4028235e+38)"},
        {R"({"coin":-1e39})", [](const PlayerData& r) { return r.coin == 0; }, R"("coin" -1e+39 is out of range; read as 0)"},
        {R"({"PP_ENERGY":-1e300})", [=](const PlayerData& r) { return r.PP_ENERGY == -kTopFloat; }},
        {R"({"ST_CLEAR_1_NUMBER":[1,0,99999999999]})", [](const PlayerData& r) {
             // The valid entry before it stays as written; the log line names the entry by its
             // index, not just the row.
             return r.ST_CLEAR_1_NUMBER[0] == 1 && r.ST_CLEAR_1_NUMBER[2] == 2147483647;
         }, R"("ST_CLEAR_1_NUMBER[2]" 99999999999 is out of range; read as 2147483647)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto j = eng::parseJsonBounded(c.json, nullptr);
        ASSERT_TRUE(j);
        const std::string key = j->begin().key();
        (*j)["PP05_LV"] = 9;  // a valid neighbour
        // A capture for each case, so the count of lines below does not include those of earlier
        // cases.
        eng::LogCapture log;
        auto r = data::recordFromJson(j->dump(), nullptr);
        ASSERT_TRUE(r);
        EXPECT_TRUE(c.holds(*r));
        // The search text has an opening quote but no closing one, because a star entry is logged
        // with its index behind the key, as in "ST_CLEAR_1_NUMBER[2]".
        EXPECT_TRUE(log.contains("\"" + key) && log.contains("out of range")) << log.text();
        if (c.said) {
            EXPECT_TRUE(log.contains(c.said)) << log.text();
        }
        // Guards the values that go through both steps: they must give one line with the file's
        // number and the final one, not a line per step.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << "one line per value: " << log.text();
        EXPECT_EQ(r->PP05_LV, 9) << "the rest is kept";
    }
    // The edges themselves are valid.
    eng::LogCapture log;
    // MINI_PP_NUMBER may be 0, and 99 is a valid LANGUAGE as well as the value that bad ones are
    // replaced with; an empty log proves that none of these was touched.
    auto edges = data::recordFromJson(
        R"({"PP01_LV":500,"PP_NUMBER":99,"MINI_PP_NUMBER":0,"FINAL_NUM":51,"ST_NUMBER_d":"A_STAGE_51","LANGUAGE":99,"TOTAL_SCORE":2147483647})",
        nullptr);
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->PP01_LV, 500);
    EXPECT_EQ(edges->PP_NUMBER, 99);
    EXPECT_EQ(edges->TOTAL_SCORE, 2147483647);
    EXPECT_EQ(log.text(), "");
}

TEST(RecordCounters, SaturateInsteadOfWrapping) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The result is cut toward zero, so 10 + 5.9 gives 15 and 5 - 7.5 gives -2. Sums past either
    // end stop there, infinity included, and a NaN amount leaves the counter as it was. The lowest
    // value is written -kMax - 1 because its positive counterpart does not fit in 32 bits.
    const struct {
        std::int32_t counter;
        double amount;
        std::int32_t sum;
    } cases[] = {
        {10, 5.9, 15},  {kMax, 1, kMax},        {kMax - 1, 1e12, kMax}, {0, 3e9, kMax},
        {5, -7.5, -2},  {-kMax, -1e10, -kMax - 1}, {7, std::nan(""), 7},   {7, HUGE_VAL, kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(data::addSaturating(c.counter, c.amount), c.sum) << c.counter << " + " << c.amount;
    constexpr float kTop = std::numeric_limits<float>::max();
    // Twice the largest float would be infinity, which the purse must not reach; it stays at the
    // largest float. The ordinary sum, 420.5, is exact in a float and can be compared directly.
    const struct {
        float purse, amount, sum;
    } purses[] = {{400, 20.5f, 420.5f}, {kTop, kTop, kTop}, {kTop, HUGE_VALF, kTop}, {12, std::nanf(""), 12}};
    for (const auto& c : purses) EXPECT_EQ(data::addToPurse(c.purse, c.amount), c.sum) << c.purse << " + " << c.amount;
}

TEST(GrowthStep, AHugeLevelCostsNoMoreThanTheHighestLevelAndStaysFinite) {
    const float top = data::grow(100, data::kMaxLevel);
    EXPECT_TRUE(std::isfinite(top));
    EXPECT_EQ(data::grow(100, std::numeric_limits<int>::max()), top);  // would run 2^31 steps unbounded
    // Growth goes level by level on the result so far, so two levels at once must equal one level
    // applied twice, to the last bit. A closed formula could round differently and fail here.
    EXPECT_EQ(data::grow(100, 2), data::grow(data::grow(100, 1), 1));
}
