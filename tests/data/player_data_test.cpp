#include <gtest/gtest.h>

#include <type_traits>

#include "data/player_data.h"
#include "engine/json_io.h"

using data::PlayerData;

namespace {

// Every field gets a value of its own, so a swapped or dropped field shows.
PlayerData distinctRecord() {
    PlayerData r;
    int next = 1;
    data::forEachRecordField(r, [&](const char* key, auto& field) {
        using F = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<F, data::StarRow>) {
            for (auto& v : field) v = next++;
        } else if constexpr (std::is_same_v<F, std::string>) {
            field = std::string("A_STAGE_") + std::to_string(next++) + key;
        } else if constexpr (std::is_same_v<F, float>) {
            field = static_cast<float>(next++) + 0.1f;
        } else {
            field = next++ * 7 + 100;  // within every counter's and level's range
        }
    });
    // Fields that hold one of a few values get distinct ones of them.
    r.PP_NUMBER = 7;
    r.MINI_PP_NUMBER = 3;
    r.ST_NUMBER_d = "A_STAGE_12";
    r.FINAL_ST_NUM = 40;
    r.FINAL_NUM = 41;
    r.LANGUAGE = 2;
    r.Stage_difficulty = 1;
    return r;
}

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
    const PlayerData first = data::initialRecord();
    EXPECT_EQ(first.coin, 400);
    EXPECT_EQ(first.PP02_LV, 2);
}

TEST(PlayerRecord, WriteAndReadBackGivesEveryFieldAndEveryStarEntry) {
    const PlayerData r = distinctRecord();
    std::string error;
    auto back = data::recordFromJson(data::recordToJson(r), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
}

TEST(PlayerRecord, FileKeysComeInDeclaredOrderWithTheFileTypes) {
    const eng::Json j = parsed(data::recordToJson(distinctRecord()));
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
    std::vector<std::pair<std::string, eng::Json>> items;
    for (auto& [k, v] : j.items()) items.emplace_back(k, v);
    for (auto it = items.rbegin(); it != items.rend(); ++it) reversed[it->first] = it->second;
    auto back = data::recordFromJson(reversed.dump(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

TEST(PlayerRecord, MissingKeysTakeRecordDefaultsNotInitialValues) {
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
    std::string deep = R"({"x":)" + std::string(100, '[') + std::string(100, ']') + "}";
    std::string huge = R"({"ST_NUMBER_d":")" + std::string(3u << 20, 'A') + R"("})";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"a number", "42"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"garbage", "\x01\x02garbage{{"},
        {"coin beyond float", R"({"coin":1e39})"},
        {"coin beyond double", R"({"coin":1e400})"},
        {"coin as text", R"({"coin":"many"})"},
        {"integer beyond 32 bits", R"({"PP_NUMBER":3000000000})"},
        {"integer below 32 bits", R"({"TOTAL_SCORE":-3000000000})"},
        {"fraction for an integer", R"({"PP_NUMBER":1.5})"},
        {"star entry beyond 32 bits", R"({"ST_CLEAR_1_NUMBER":[1,0,99999999999]})"},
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
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PlayerRecord, AValueThatDoesNotFitChangesNothingWhenApplied) {
    PlayerData r = distinctRecord();
    const PlayerData before = r;
    const eng::Json j = {{"coin", 1}, {"LANGUAGE", "ko"}};
    EXPECT_FALSE(data::applyRecordJson(j, r, nullptr));
    EXPECT_EQ(r, before);
}
