/*
 * Runs the save store inside whole game worlds and compares three things: the record in memory,
 * the files in the data directory and the log. A test makes a world on a named folder, may put a
 * save text there, and loads a scene whose start brings up the store and reads that text; many
 * then change nowPlayer, save, and look at what reached the disk. The store belongs to its world,
 * so tests of a restart close the first world in an inner block before opening the same folder
 * with keepData.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>

#include "data/data_manager.h"
#include "tests/game_world.h"

namespace {

// Throws when no store is up, so GoogleTest reports a failed test instead of the process dying on
// a null pointer. Fetch the store anew after a change of world, because it is freed with the world
// that held it.
DataManager& store() {
    DataManager* s = DataManager::instance.get();
    if (!s) throw std::runtime_error("no store");
    return *s;
}

// A record that differs from the initial one in every part of the file.
data::PlayerData playedRecord() {
    // The values set here stay inside the ranges the reader enforces; one outside would be altered
    // on loading and the comparison after a restart would fail.
    data::PlayerData r = data::initialRecord();
    r.coin = 1234.5f;
    r.TOTAL_SCORE = 777;
    r.PP07_LV = 4;
    r.MINI_PP03_LV = 2;
    r.PP_NUMBER = 7;
    r.MINI_PP_NUMBER = 3;
    r.ST_NUMBER_d = "A_STAGE_12";
    r.FINAL_NUM = 11;
    r.ST_CLEAR_1_NUMBER[11] = 1;
    // Entry 51 is the last of the 52 in a row, so a write or read that stops short shows.
    r.H_ST_CLEAR_4_NUMBER[51] = 1;
    r.STAR_TOTAL = 2;
    r.LANGUAGE = 1;
    return r;
}

}  // namespace

TEST(LocalStore, FirstStartRunsOnTheInitialRecordAndWritesNoFile) {
    auto w = gametest::makeWorld("store_first");
    // Capturing starts before the scene load because the store reads its file during that load.
    eng::LogCapture log;
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    EXPECT_EQ(store().nowPlayer, data::initialRecord());
    EXPECT_EQ(store().path, w->storage().directory().string() + "/");
    EXPECT_FALSE(w->storage().exists("save"));
    EXPECT_FALSE(log.contains("로드성공"));
}

TEST(LocalStore, SavedRecordIsLoadedByTheNextStart) {
    {
        auto w = gametest::makeWorld("store_roundtrip");
        ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
        store().nowPlayer = playedRecord();
        store().SaveData();
        EXPECT_EQ(store().data, *w->storage().readText("save"));
    }
    EXPECT_FALSE(DataManager::instance);  // freed with its world
    auto w = gametest::makeWorld("store_roundtrip", /*keepData=*/true);
    eng::LogCapture log;
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    EXPECT_EQ(store().nowPlayer, playedRecord());
    EXPECT_TRUE(log.contains("로드성공"));
}

TEST(LocalStore, ExtraKeyLoadsAndIsDroppedByTheNextWrite) {
    auto w = gametest::makeWorld("store_extra");
    ASSERT_TRUE(w->storage().writeText("save", R"({"coin":50,"OLD_FIELD":[1,2,3],"PP_NUMBER":4})"));
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    EXPECT_EQ(store().nowPlayer.coin, 50);
    EXPECT_EQ(store().nowPlayer.PP_NUMBER, 4);
    // The write is built from the record's own fields, so a key without a field cannot survive it.
    store().SaveData();
    const std::string text = *w->storage().readText("save");
    EXPECT_EQ(text.find("OLD_FIELD"), std::string::npos);
    EXPECT_NE(text.find(R"("PP_NUMBER":4)"), std::string::npos);
}

TEST(LocalStore, UnreadableFileLeavesTheRecordAndIsKeptAsideBeforeTheNextWrite) {
    const std::string good = data::recordToJson(playedRecord());
    const std::string bad[] = {
        "{\"coin\":12,\"PP_NUM",            // torn
        good.substr(0, good.size() - 1),    // truncated by one byte
        "not json at all",
        R"({"coin":"many"})",               // text for a number
        R"({"PP01_LV":2.5})",               // a fraction for an integer
        "",
    };
    for (const std::string& text : bad) {
        // The folder must start empty in each round: a kept copy from the round before would push
        // this one to a numbered name and fail the check on save.unreadable.
        auto w = gametest::makeWorld("store_bad");
        ASSERT_TRUE(w->storage().writeText("save", good));
        ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
        store().nowPlayer.coin = 99;  // a change not yet written
        // With 99 coins this differs from the file (1234.5) and from the initial record (400), so
        // a failed load that fell back to either would show.
        const data::PlayerData inMemory = store().nowPlayer;

        ASSERT_TRUE(w->storage().writeText("save", text));
        EXPECT_FALSE(store().LoadData()) << text;
        EXPECT_EQ(store().nowPlayer, inMemory) << text;

        store().SaveData();
        EXPECT_EQ(w->storage().readText("save.unreadable"), text);
        EXPECT_EQ(w->storage().readText("save"), data::recordToJson(inMemory));
        store().SaveData();  // later writes leave the kept copy alone
        EXPECT_EQ(w->storage().readText("save.unreadable"), text);
    }
}

TEST(LocalStore, UnreadableFileAtStartIsKeptAsideAndTheGameRunsOnTheInitialRecord) {
    auto w = gametest::makeWorld("store_bad_boot");
    ASSERT_TRUE(w->storage().writeText("save", R"({"coin":)"));
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    EXPECT_EQ(store().nowPlayer, data::initialRecord());
    // The raw text stays in `data` even though no record could be read from it.
    EXPECT_EQ(store().data, R"({"coin":)");
    EXPECT_EQ(w->storage().readText("save"), R"({"coin":)");  // nothing written yet
    store().SaveData();
    EXPECT_EQ(w->storage().readText("save.unreadable"), R"({"coin":)");
}

// A player's only copy of progress is never overwritten: each unreadable save gets a name of its own.
TEST(LocalStore, SuccessiveUnreadableSavesAreAllKeptByteForByte) {
    const std::string first = "{\"coin\":12,\"PP_NUM";
    // The length is given because the text begins with a NUL, where the constructor without a
    // length would stop. 13 counts the 12 bytes spelled out and the literal's closing NUL.
    const std::string second("\0\xff\xfe binary \x01", 13);
    // Well-formed JSON, yet refused, because a record has to be an object.
    const std::string third = "[\"not an object\"]";
    {
        auto w = gametest::makeWorld("store_bad_twice");
        ASSERT_TRUE(w->storage().writeText("save", first));
        ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
        store().SaveData();
        ASSERT_TRUE(w->storage().writeText("save", second));
        EXPECT_FALSE(store().LoadData());
        store().SaveData();
        // Left for the next start to find, so the third text is met at boot and not through a call
        // to LoadData.
        ASSERT_TRUE(w->storage().writeText("save", third));
    }
    auto w = gametest::makeWorld("store_bad_twice", /*keepData=*/true);
    eng::LogCapture log;
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    // The free name is found from the files in the folder, not from a count in memory: this new
    // store meets save.unreadable and save.unreadable.1 and has to take .2.
    store().SaveData();
    EXPECT_EQ(w->storage().readText("save.unreadable"), first);
    EXPECT_EQ(w->storage().readText("save.unreadable.1"), second);
    EXPECT_EQ(w->storage().readText("save.unreadable.2"), third);
    EXPECT_EQ(w->storage().readText("save"), data::recordToJson(data::initialRecord()));
    EXPECT_TRUE(log.contains("kept as 'save.unreadable.2'")) << log.text();
}

// A number too wide for its field (as an editor or a bad copy leaves it) costs that
// field alone: it is brought into range and the rest of the save plays on.
TEST(LocalStore, ANumberTooWideForItsFieldCostsOnlyThatField) {
    const std::string today = testdirs::readText(SKY_TEST_DIR "/data/fixtures/save_today.json");
    const data::PlayerData saved = *data::recordFromJson(today, nullptr);
    struct Case {
        const char* key;
        const char* value;
        std::function<void(data::PlayerData&)> expect;  // what the saved record becomes
    };
    // A value first goes to the nearest one its type holds, then through the field's range rule:
    // -99999999999 becomes the lowest 32-bit integer and then level 0; 1e+300 becomes the highest
    // one, which MINI_PP_NUMBER does not accept, hence 1.
    const Case cases[] = {
        {"coin", "1e+39", [](data::PlayerData& r) { r.coin = std::numeric_limits<float>::max(); }},
        {"TOTAL_SCORE", "2147483648", [](data::PlayerData& r) { r.TOTAL_SCORE = std::numeric_limits<std::int32_t>::max(); }},
        {"PP02_LV", "-99999999999", [](data::PlayerData& r) { r.PP02_LV = 0; }},
        {"MINI_PP_NUMBER", "1e+300", [](data::PlayerData& r) { r.MINI_PP_NUMBER = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string field = std::string("\"") + c.key + "\":";
        const std::size_t at = today.find(field) + field.size();
        // Swaps the number alone: `at` lies just behind the colon, and the next comma or brace
        // ends the old value. This suits plain number fields, not strings or star rows.
        const std::string text = today.substr(0, at) + c.value + today.substr(today.find_first_of(",}", at));
        auto w = gametest::makeWorld("store_wide");
        ASSERT_TRUE(w->storage().writeText("save", text));
        eng::LogCapture log;
        ASSERT_TRUE(w->loadSceneNow("LOGO"));
        data::PlayerData expected = saved;
        c.expect(expected);
        EXPECT_EQ(store().nowPlayer, expected);
        // The log repeats the number in its own spelling, so the table has to write 1e+39 with the
        // plus sign.
        EXPECT_TRUE(log.contains(std::string("\"") + c.key + "\" " + c.value)) << log.text();
        store().SaveData();
        w->storage().flush();
        EXPECT_FALSE(w->storage().exists("save.unreadable"));
        EXPECT_EQ(w->storage().readText("save"), data::recordToJson(expected));
    }
}

// Deleting ".lock" lets a second game take the folder. This one stops saving, and keeps
// its progress in memory: the other game's save never replaces it.
TEST(LocalStore, AGameWhoseFolderWasTakenKeepsItsRecordAndWritesNothing) {
    auto w = gametest::makeWorld("store_taken");
    ASSERT_TRUE(w->loadSceneNow("LOGO"));
    store().nowPlayer.TOTAL_SCORE = 600;
    store().SaveData();
    w->storage().flush();
    std::filesystem::remove(w->storage().directory() / ".lock");
    // With the lock file gone, a second Storage can take the folder while the first one still
    // exists.
    eng::Storage other(w->storage().directory());
    data::PlayerData theirs = data::initialRecord();
    // The same total this game has just saved, so the score in the file does not tell the two
    // games apart.
    theirs.TOTAL_SCORE = 600;
    ASSERT_TRUE(other.writeText("save", data::recordToJson(theirs)));

    store().nowPlayer.TOTAL_SCORE += 600;
    const data::PlayerData mine = store().nowPlayer;
    eng::LogCapture log;
    store().SaveData();
    w->storage().flush();
    EXPECT_EQ(w->storage().access(), eng::Storage::Access::Lost);
    EXPECT_TRUE(log.contains("progress is not saved")) << log.text();
    // The file holds a readable record, but taking it would put the total back from 1200 to 600.
    EXPECT_FALSE(store().LoadData());
    EXPECT_EQ(store().nowPlayer, mine);
    EXPECT_EQ(other.readText("save"), data::recordToJson(theirs));
}

TEST(LocalStore, BootSceneMayCarryItsOwnInitialRecordValues) {
    auto w = gametest::makeWorld("store_scene_initial");
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE_LANGUAGE"));
    // The language comes from the scene, while the coins and the level are the same as in
    // initialRecord().
    EXPECT_EQ(store().nowPlayer.LANGUAGE, 99);
    EXPECT_EQ(store().nowPlayer.coin, 400);
    EXPECT_EQ(store().nowPlayer.PP02_LV, 2);
}

TEST(LocalStore, FirstStoreStaysTheInstanceAndSurvivesSceneLoads) {
    auto w = gametest::makeWorld("store_singleton");
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    DataManager* first = &store();
    // Changed in memory and not saved, so a store that was rebuilt or read its file again would
    // lose the 321.
    first->nowPlayer.coin = 321;
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    gametest::frames(*w, 2);
    EXPECT_EQ(DataManager::instance.get(), first);
    EXPECT_EQ(first->nowPlayer.coin, 321);
    int stores = 0;
    w->forEachObject([&](eng::SceneObject& o) { stores += o.getComponent<DataManager>() ? 1 : 0; });
    EXPECT_EQ(stores, 2);  // the later one stays inert and goes with its scene
    // Still two after a third load, not three: the second scene's store left with it, and only the
    // first is carried over.
    ASSERT_TRUE(w->loadSceneNow("SPINE_STORE"));
    stores = 0;
    w->forEachObject([&](eng::SceneObject& o) { stores += o.getComponent<DataManager>() ? 1 : 0; });
    EXPECT_EQ(stores, 2);
}
