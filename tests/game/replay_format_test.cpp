// The replay file: what the game writes reads back as the same play, and anything else a
// player could be handed (another version, a cut-off copy, a hostile file) is refused with a
// reason that says what is wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "game/replay.h"
#include "game/replay_deck.h"
#include "game/version.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Checks the replay text format, the reader of replay files and the folder that stores them, all
// from one hand-built play. That play sits on the edges of what the format accepts, so the refusal
// cases can each change one piece of its text and step just outside. A text edit needs its exact
// source piece to be present, which ties those cases to the numbers and spelling the writer puts
// out for this play. The file and folder tests write the same play to fresh directories and look
// at what can be read and what is left on disk.
game::Replay sample() {
    game::Replay r;
    r.version = std::string(game::kGameVersion);
    r.stage.stage = "A_STAGE_12";
    r.stage.difficulty = 1;
    r.stage.mainPlane = 7;
    r.stage.wingPlane = 99;
    r.stage.mainLevels = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 500};
    r.stage.wingLevels = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11};
    r.stage.progress = 11;
    r.seed = 18446744073709551615ull;  // every bit of a 64-bit seed survives the text
    r.screenShake = false;  // not the default, so that it must come back from the text
    r.frames = 7;
    // Runs of equal frame times as count and seconds. The counts must add up to frames: 3 + 1 + 3
    // = 7. The 0.25 is the longest step accepted, and a step of 0 is valid too.
    r.frameTimes = {{3, 1.0f / 60}, {1, 0.25f}, {3, 0}};
    using K = eng::InputEvent::Kind;
    auto pointer = [](std::uint32_t f, K k, float x, float y) {
        game::Replay::Event e{f, {}};
        e.event.kind = k;
        e.event.position = {x, y};
        return e;
    };
    auto key = [](std::uint32_t f, K k, eng::Key which) {
        game::Replay::Event e{f, {}};
        e.event.kind = k;
        e.event.key = which;
        return e;
    };
    // Floats that print long (1/3, a tenth) and the pixel bound must come back to the bit.
    r.events = {pointer(1, K::PointerDown, 292, 900), pointer(1, K::PointerMove, 1.0f / 3, 0.1f),
                pointer(2, K::PointerMove, -1e6f, 1e6f), key(2, K::KeyDown, eng::Key::Escape),
                key(3, K::KeyUp, eng::Key::Escape), pointer(5, K::PointerUp, 300.25f, 901.5f), key(7, K::KeyDown, eng::Key::Space)};
    // Each size holds from its frame on, and the list has to begin at frame 1; a case below drops
    // that first entry and expects a refusal.
    r.screens = {{1, 584, 1200}, {4, 1080, 2220}};
    r.result = {game::ReplayResult::End::Cleared, 1234, 1458, {true, false, true, true}};
    return r;
}

// The sample's text with one piece replaced (the first occurrence).
std::string edited(const std::string& from, const std::string& to) {
    // Builds the text anew on each call, so edits never pile up. A piece that is not found fails
    // the test but still returns the unedited text, so the remaining cases run.
    std::string text = game::replayToJson(sample());
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

TEST(ReplayFormat, WhatIsWrittenReadsBackAsTheSamePlay) {
    const game::Replay r = sample();
    std::string error;
    const std::optional<game::Replay> back = game::replayFromJson(game::replayToJson(r), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(game::sameInput(r, *back));
    EXPECT_EQ(back->version, r.version);
    // Comparing the two texts also covers written fields that are not input, such as the result.
    EXPECT_EQ(game::replayToJson(*back), game::replayToJson(r));
}

TEST(ReplayFormat, AFileWrittenBeforeTheShakeWasKeptReadsAsShakeOn) {
    std::string error;
    // The leading comma goes with the field so that the rest stays valid JSON. The sample holds
    // false, so a true read back can come only from the reader's default.
    const std::optional<game::Replay> back = game::replayFromJson(edited(",\"screen_shake\":false", ""), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->screenShake);
}

TEST(ReplayFormat, RefusesWhatIsNotAReplayOfThisVersionWithTheReason) {
    const std::string good = game::replayToJson(sample());
    // An event-like list wrapped in 200 more brackets. It takes the place of the first event
    // below, so the nesting sits inside an otherwise good replay.
    std::string deep = "[1,\"m\",0,0]";
    for (int i = 0; i < 200; ++i) deep = "[" + deep + "]";
    struct Case {
        // The reason is a piece of the expected message, not the whole of it, so the wording
        // around it may change freely.
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"another version", edited(std::string("\"version\":\"") + std::string(game::kGameVersion), "\"version\":\"0.0.1"),
         "plays back only in the version that recorded it"},
        {"another format", edited("\"format\":1", "\"format\":2"), "this game reads format 1"},
        {"another game's file", edited("\"game\":\"aerowake\"", "\"game\":\"other\""), "not a replay of this game"},
        {"cut short", good.substr(0, good.size() / 2), "not a replay"},
        {"cut at a frame boundary", edited(",[3,0]]", "]"), "cut short"},
        {"no JSON", "replay", "not a replay"},
        {"an empty file", "", "not a replay"},
        {"a list, not an object", "[]", "one JSON object"},
        {"frames as text", edited("\"frames\":7", "\"frames\":\"7\""), "\"frames\" must be a whole number"},
        {"a level as a fraction", edited("[0,2,3", "[0.5,2,3"), "must be a whole number"},
        {"a huge frame count", edited("\"frames\":7", "\"frames\":4294967296"), "\"frames\" must be within"},
        {"a huge run", edited("[[3,", "[[3000000000,"), "frames must be within"},
        {"a frame longer than the world's longest", edited("[1,0.25]", "[1,0.2500001]"), "seconds must be within"},
        {"a frame of no length a number has", edited("[1,0.25]", "[1,\"0.25\"]"), "seconds must be a number"},
        {"a huge level", edited("500]", "2147483647]"), "must be within 0 ... 500"},
        {"a seed below zero", edited("\"seed\":18446744073709551615", "\"seed\":-1"), "\"seed\" must be"},
        {"a pixel past any screen", edited("300.25", "1e300"), "pixel within"},
        {"deep nesting", edited("[1,\"d\",292,900]", deep), "not a replay"},
        {"frames out of order", edited("[5,\"u\"", "[1,\"u\""), "before the event ahead of it"},
        {"an event past the last frame", edited("[7,\"kd\"", "[8,\"kd\""), "frame must be within 1 ... 7"},
        {"an unknown key", edited("\"Space\"", "\"Hyper\""), "no key is named 'Hyper'"},
        {"an unknown kind", edited("[5,\"u\"", "[5,\"teleport\""), "unknown kind"},
        {"no screen at frame 1", edited("[1,\"s\",584,1200],", ""), "screen's size at frame 1"},
        {"a stage of no game", edited("\"A_STAGE_12\"", "\"../../save\""), "\"stage\" must be"},
        {"a plane of no game", edited("\"main_plane\":7", "\"main_plane\":12"), "is no plane of the game"},
        {"a shake as a number", edited("\"screen_shake\":false", "\"screen_shake\":0"), "\"screen_shake\" must be true or false"},
        {"a missing result", edited("\"result\"", "\"outcome\""), "\"result\" is missing"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a reason left by the case before cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(game::replayFromJson(c.text, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayFile, OnlyAPlainFileWithinTheBoundIsRead) {
    const fs::path dir = testdirs::fresh("replay_files");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "good.json") << game::replayToJson(sample());
    // The link leads to a good replay, so a refusal can only be about the link itself.
    fs::create_symlink(dir / "good.json", dir / "link.json");
    fs::create_directory(dir / "folder.json");
    {
        // The inner block closes the stream, which puts the full size on disk before the reader
        // looks. The file is one byte over the bound.
        std::ofstream big(dir / "big.json");
        big << std::string(game::kMaxReplayBytes + 1, ' ');
    }
    std::string error;
    EXPECT_TRUE(game::readReplayFile(dir / "good.json", &error)) << error;
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {{"link.json", "symbolic link"}, {"folder.json", "not a plain file"}, {"big.json", "a replay is at most"},
                 {"missing.json", "cannot be read"}};
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(game::readReplayFile(dir / c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
}

// The folder keeps the newest replays: past the bound the oldest go, and what the game did
// not write there (a link, another file) stays.
TEST(ReplayShelf, DropsTheOldestPastItsBound) {
    const fs::path dir = testdirs::fresh("replay_shelf") / "replays";
    fs::create_directories(dir);
    std::ofstream(dir / "notes.txt") << "mine";
    std::ofstream(dir / "elsewhere") << "{}";
    // This name ends in .json and sorts ahead of every replay written below, so cleaning up by
    // name alone would remove it first.
    fs::create_symlink(dir / "elsewhere", dir / "00000000-000000-LINK.json");
    const std::size_t extra = 3;
    {
        // The shelf is flushed and destroyed before the folder is counted.
        game::ReplayShelf shelf(dir);
        for (std::size_t i = 0; i < game::ReplayShelf::kMaxFiles + extra; ++i) {
            char name[32];
            // The padded number makes name order the same as writing order. The longest name here
            // has 25 characters, which fits the buffer with its terminator.
            std::snprintf(name, sizeof name, "20260101-0000%02zu-A_STAGE_1", i);
            shelf.put(name, sample());
        }
        shelf.flush();
        shelf.report();
    }
    std::size_t replays = 0;
    // The planted link also ends in .json and would make the count one too high.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json" && !e.is_symlink()) ++replays;
    EXPECT_EQ(replays, game::ReplayShelf::kMaxFiles);
    // With three replays too many, numbers 0, 1 and 2 go and number 3 is the oldest one kept.
    EXPECT_FALSE(fs::exists(dir / "20260101-000000-A_STAGE_1.json"));
    EXPECT_FALSE(fs::exists(dir / "20260101-000002-A_STAGE_1.json"));
    EXPECT_TRUE(fs::exists(dir / "20260101-000003-A_STAGE_1.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "00000000-000000-LINK.json"));
    EXPECT_EQ(testdirs::readText(dir / "notes.txt"), "mine");
    std::string error;
    // Number 52 is written only if the bound is at least 50, so this name depends on kMaxFiles.
    EXPECT_TRUE(game::readReplayFile(dir / "20260101-000052-A_STAGE_1.json", &error)) << error;
}
