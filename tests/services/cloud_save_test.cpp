// The cloud save through a scripted platform: the status lines of an upload and a
// download, downloads that must not touch the player's progress, offline and
// signed-out presses, duplicated and delayed completions, and sign-in; and through
// the desktop platform, a slot in a state no read can use.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "data/data_manager.h"
#include "data/scaling.h"
#include "data/settings_buttons.h"
#include "lobby/next_scene.h"
#include "lobby/scene_lookup.h"
#include "services/game_manager.h"
#include "services/local_platform.h"
#include "services/platform_buttons.h"
#include "services/scripted_platform.h"
#include "tests/lobby/lobby_world.h"
#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using services::ScriptedPlatform;
using Outcome = ScriptedPlatform::Outcome;

// The settings panel's two confirmations.
void tapUpload(eng::World& w) { lobby::findAny(w, "SAVE_YES")->getComponent<save1>()->onPointerDown(); }
void tapDownload(eng::World& w) { lobby::findAny(w, "LOAD_YES")->getComponent<LOAD1>()->onPointerDown(); }

// The lobby over a save, its manager on a scripted platform, signed in.
struct Cloud {
    std::unique_ptr<eng::World> w;
    // Shared with the manager through setClient, so a test can go on scripting the platform and
    // counting its calls after the manager has it.
    std::shared_ptr<ScriptedPlatform> fake = std::make_shared<ScriptedPlatform>();

    explicit Cloud(const std::string& name, const eng::Json& fields = {{"coin", 321}, {"FINAL_NUM", 3}},
                   const std::function<void(ScriptedPlatform&)>& script = {}) {
        w = lobbytest::worldOn("cloud_" + name, "LOBBY", fields);
        if (script) script(*fake);
        manager().setClient(fake);
        gametest::frames(*w, 3);  // start, then the sign-in's completion
    }
    GameManager& manager() { return *GameManager::instance; }
    void upload() { tapUpload(*w); }
    void download() { tapDownload(*w); }
    std::optional<std::string> file() { return w->storage().readText("save"); }
};

// The status lines shown since the capture began, in order.
std::vector<std::string> statuses(const eng::LogCapture& log) {
    std::vector<std::string> out;
    std::istringstream in(log.text());
    const std::string mark = "cloud status: ";
    // Keeps what follows the mark and drops lines without it: a log line ending in "cloud status:
    // Saving..." gives "Saving...". Other log output therefore can't disturb the comparisons.
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find(mark); at != std::string::npos) out.push_back(line.substr(at + mark.size()));
    return out;
}

// Builds slot text the way the game writes a record: the given fields are laid over an initial
// record, so the fields not named keep their starting values. A field that can't be applied fails
// the test with the parser's error.
std::string recordText(const eng::Json& fields) {
    data::PlayerData r = data::initialRecord();
    std::string error;
    EXPECT_TRUE(data::applyRecordJson(fields, r, &error)) << error;
    return data::recordToJson(r);
}

using Lines = std::vector<std::string>;
// The marker as digits, for splicing into handwritten JSON as the value of "PHO". With it a slot
// passes as this game's record, and the test reaches the checks on the other fields.
const std::string kMarker = std::to_string(data::kRecordMarker);

// The record in memory goes up and stays: after a save that did not reach the disk (a
// full disk) the file is older, and reading it back over the record would lose progress.
TEST(CloudSave, FirstUploadToAnEmptySlotSendsTheRecordInMemory) {
    Cloud c("first_upload", {{"coin", 600}, {"FINAL_NUM", 3}}, [](ScriptedPlatform& p) { p.read.outcome = Outcome::EmptySlot; });
    data::record()->coin = 1600;  // its write failed: in memory only
    const std::optional<std::string> fileBefore = c.file();
    eng::LogCapture log;
    c.upload();
    gametest::frames(*c.w, 4);
    EXPECT_EQ(statuses(log), (Lines{"Loading...", "Loading Successful", "Saving...", "Save Successful."}));
    ASSERT_EQ(c.fake->commits.size(), 1u);
    EXPECT_EQ(c.fake->commits[0], data::recordToJson(*data::record()));
    EXPECT_EQ(c.manager().myData_Binary, c.fake->commits[0]);
    EXPECT_FLOAT_EQ(data::record()->coin, 1600);
    EXPECT_EQ(c.file(), fileBefore);  // an upload writes only the slot
    data::saveRecord();               // and once the disk has room, the file is the newer record too
    c.w->storage().flush();
    EXPECT_FLOAT_EQ(lobbytest::savedRecord(*c.w).coin, 1600);
    lobbytest::runFor(*c.w, 2.1f);
    EXPECT_FALSE(c.manager().Status_Display->object().activeSelf());
}

// The downloaded record has to arrive in three places: the save file, the record in memory and a
// freshly loaded lobby. Nothing is committed back to the slot.
TEST(CloudSave, DownloadOfThisGamesRecordReplacesTheFileAndReloadsTheLobby) {
    Cloud c("download", {{"coin", 321}}, [](ScriptedPlatform& p) { p.slot = recordText({{"coin", 777}, {"FINAL_NUM", 9}}); });
    c.w->createObject("MARK");  // gone once the lobby is loaded again
    eng::LogCapture log;
    c.download();
    gametest::frames(*c.w, 4);
    EXPECT_EQ(statuses(log), (Lines{"Loading...", "Loading Successful"}));
    EXPECT_FLOAT_EQ(lobbytest::savedRecord(*c.w).coin, 777);
    EXPECT_EQ(data::record()->FINAL_NUM, 9);
    EXPECT_EQ(c.w->find("MARK"), nullptr);
    EXPECT_EQ(c.w->activeSceneName(), "LOBBY");
    EXPECT_TRUE(c.fake->commits.empty());
}

// Nothing a download brings may replace the player's progress unless it is a record of this game.
TEST(CloudSave, ARefusedDownloadRestoresTheRecordExactlyAndLeavesTheFile) {
    struct Case {
        const char* what;
        Outcome read;
        std::string slot;
    };
    // The first four cases are refused by the outcome of the read, so their slot text doesn't
    // matter. The last three read successfully and are refused for their content: valid JSON
    // without a marker, 5000 nested arrays, and a correct marker beside a coin that is text
    // instead of a number.
    const Case cases[] = {
        {"empty slot", Outcome::EmptySlot, ""},
        {"another game's record", Outcome::ForeignRecord, ""},
        {"malformed bytes", Outcome::MalformedBytes, ""},
        {"oversize bytes", Outcome::OversizeBytes, ""},
        {"no marker at all", Outcome::Success, "{}"},
        {"deep nesting", Outcome::Success, std::string(5000, '[') + std::string(5000, ']')},
        {"a value that does not fit", Outcome::Success, "{\"PHO\": " + kMarker + ", \"coin\": \"lots\"}"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The index of the case makes the world's name unique: the third case runs as "refused_2".
        Cloud c(std::string("refused_") + std::to_string(&k - cases), {{"coin", 321}, {"FINAL_NUM", 3}},
                [&](ScriptedPlatform& p) {
                    p.read.outcome = k.read;
                    p.slot = k.slot;
                });
        data::record()->coin = 654.25f;  // unsaved: the restore must bring back exactly this
        // A full copy, so the comparison below covers every field the record's equality looks at
        // and not just the coin. 654.25 has an exact float value, so no rounding can blur it.
        const data::PlayerData before = *data::record();
        const std::optional<std::string> fileBefore = c.file();
        c.w->createObject("MARK");
        eng::LogCapture log;
        c.download();
        gametest::frames(*c.w, 4);
        // Only the last line is compared, which leaves the lines before it free to differ between
        // the cases.
        EXPECT_EQ(statuses(log).back(), "Failed To Load Data. Using Default");
        EXPECT_EQ(*data::record(), before);
        EXPECT_EQ(c.file(), fileBefore);
        // The marker object is still there, so the refusal did not reload the lobby.
        EXPECT_NE(c.w->find("MARK"), nullptr);
        // and the next ordinary save writes the player's own record
        data::saveRecord();
        // Flushed before the file is read back, so that the check sees what saveRecord has just
        // written.
        c.w->storage().flush();
        EXPECT_FLOAT_EQ(lobbytest::savedRecord(*c.w).coin, 654.25f);
    }
}

// Values out of range do not get the record refused. It is accepted, and each bad field is brought
// to a permitted value by itself.
TEST(CloudSave, ADownloadedRecordIsRangeCheckedLikeTheLocalFile) {
    Cloud c("ranges", {{"coin", 1}}, [](ScriptedPlatform& p) {
        p.slot = "{\"PHO\": " + kMarker + ", \"PP01_LV\": 2000000000, \"ST_NUMBER_d\": \"../../LOGO\", \"LANGUAGE\": 7, "
                 "\"FINAL_NUM\": 9999}";
    });
    c.download();
    gametest::frames(*c.w, 4);
    // 2000000000 is cut down to the highest level.
    EXPECT_EQ(data::record()->PP01_LV, data::kMaxLevel);
    EXPECT_EQ(data::record()->ST_NUMBER_d, "");  // never a scene name to load
    // 7 is not one of the languages, so the field falls back to 99, the value for no language
    // chosen.
    EXPECT_EQ(data::record()->LANGUAGE, 99);
    // 9999 becomes the last valid index, one less than the number of slots.
    EXPECT_EQ(data::record()->FINAL_NUM, data::kStageSlots - 1);
}

TEST(CloudSave, OfflineOrSignedOutPressesShowNothingAndAskNothing) {
    // Exactly one condition is missing in each pass: signed out with a network, then signed in
    // without one. Either alone must stop the press.
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        Cloud c(signedIn ? "offline" : "signed_out", {{"coin", 321}}, [&](ScriptedPlatform& p) {
            p.signInSucceeds = signedIn;
            p.network = !signedIn;
        });
        eng::LogCapture log;
        c.upload();
        c.download();
        gametest::frames(*c.w, 4);
        EXPECT_TRUE(statuses(log).empty());
        // Zero opens means that the press was stopped before any request for the slot, not that a
        // request was made and failed.
        EXPECT_EQ(c.fake->opens, 0);
        EXPECT_TRUE(c.fake->commits.empty());
    }
}

// Without a local save that reads, the record was never loaded or saved: it must not
// replace the cloud copy, which may be the only one of the player's progress.
TEST(CloudSave, UploadWithTheLocalFileMissingUploadsNothingAndRestoresTheRecord) {
    for (bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "an unreadable file" : "no file");
        Cloud c(unreadable ? "bad_file" : "no_file", eng::Json(), [](ScriptedPlatform& p) { p.read.outcome = Outcome::EmptySlot; });
        ASSERT_FALSE(c.file());
        if (unreadable) {
            ASSERT_TRUE(c.w->storage().writeText("save", "{\"PHO\": " + kMarker + ", \"coin\": "));
        }
        data::record()->coin = 55;
        const data::PlayerData before = *data::record();
        eng::LogCapture log;
        c.upload();
        gametest::frames(*c.w, 4);
        EXPECT_EQ(statuses(log), (Lines{"Loading...", "Loading Successful", "Failed To Load Data. Using Default"}));
        EXPECT_TRUE(c.fake->commits.empty());
        EXPECT_EQ(*data::record(), before);
    }
}

TEST(CloudSave, AnUploadOverwritesADamagedSlot) {
    Cloud c("damaged_upload", {{"coin", 321}}, [](ScriptedPlatform& p) { p.read.outcome = Outcome::MalformedBytes; });
    c.upload();
    gametest::frames(*c.w, 4);
    ASSERT_EQ(c.fake->commits.size(), 1u);
    EXPECT_EQ(c.fake->commits[0], data::recordToJson(*data::record()));
}

TEST(CloudSave, FailedStepsKeepLoadingOnScreenOrSaySaveFailed) {
    struct Case {
        const char* what;
        std::function<void(ScriptedPlatform&)> script;
        bool upload;
        Lines expected;
    };
    // A failed open or read leaves the status at "Loading...", with no failure line after it. A
    // failed commit comes after a complete load, so its list has all four lines.
    const Case cases[] = {
        {"open fails", [](ScriptedPlatform& p) { p.open.outcome = Outcome::Failure; }, false, {"Loading..."}},
        {"read fails", [](ScriptedPlatform& p) { p.read.outcome = Outcome::NotSignedIn; }, false, {"Loading..."}},
        {"commit fails", [](ScriptedPlatform& p) { p.commit.outcome = Outcome::Offline; }, true,
         {"Loading...", "Loading Successful", "Saving...", "Save Failed."}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Cloud c(std::string("failed_") + std::to_string(&k - cases), {{"coin", 321}}, k.script);
        const data::PlayerData before = *data::record();
        eng::LogCapture log;
        k.upload ? c.upload() : c.download();
        // Longer than the two seconds after which an answered upload is hidden, so a status still
        // showing at this point is one that stays.
        lobbytest::runFor(*c.w, 2.5f);
        EXPECT_EQ(statuses(log), k.expected);
        // Compared for the downloads only, since an upload loads the file's record into memory on
        // its way.
        if (!k.upload) {
            EXPECT_EQ(*data::record(), before);
        }
        // "Loading..." stays up; an answered upload is hidden after two seconds
        EXPECT_EQ(c.manager().Status_Display->object().activeSelf(), !k.upload);
    }
}

// The lobby over a save, its manager on the desktop platform with the slot in `folder`.
struct Desktop {
    std::unique_ptr<eng::World> w;

    Desktop(const std::string& name, const fs::path& folder)
        : w(lobbytest::worldOn("cloud_" + name, "LOBBY", {{"coin", 321}, {"FINAL_NUM", 3}})) {
        GameManager::instance->setClient(std::make_shared<services::LocalPlatform>(services::LocalPlatform::Settings{folder}));
        gametest::frames(*w, 3);
    }
    // Frames, with time for the platform's folder thread, until a press has its answer.
    bool settle(const eng::LogCapture& log) {
        const Lines answers{"Failed To Load Data. Using Default", "Save Successful.", "Save Failed."};
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            gametest::frames(*w, 1);
            const Lines got = statuses(log);
            if (!got.empty() && std::find(answers.begin(), answers.end(), got.back()) != answers.end()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "no answer; last status: " << (statuses(log).empty() ? "none" : statuses(log).back());
        return false;
    }
};

// A slot no read can use, and no good version kept: a download says it failed and changes
// nothing, and an upload replaces the slot. Neither leaves "Loading..." up for good.
TEST(CloudSave, ASlotNoReadCanUseFailsADownloadAndIsReplacedByAnUpload) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a half copy", [](const fs::path& p) { std::ofstream(p) << "{\"PHO\": " + kMarker + ", \"co"; }},
        {"over the limit", [](const fs::path& p) { std::ofstream(p) << std::string(2u << 20, ' ') << "{}"; }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const fs::path folder = testdirs::fresh("cloud_unusable_" + std::to_string(&k - cases));
        k.make(folder / "mysave20");
        Desktop d("unusable_" + std::to_string(&k - cases), folder);
        data::record()->coin = 654.25f;  // unsaved: the download must leave exactly this
        const data::PlayerData before = *data::record();
        const std::optional<std::string> fileBefore = d.w->storage().readText("save");
        {
            eng::LogCapture log;
            tapDownload(*d.w);
            ASSERT_TRUE(d.settle(log));
            EXPECT_EQ(statuses(log), (Lines{"Loading...", "Failed To Load Data. Using Default"}));
            EXPECT_EQ(*data::record(), before);
            EXPECT_EQ(d.w->storage().readText("save"), fileBefore);
        }
        eng::LogCapture log;
        tapUpload(*d.w);
        ASSERT_TRUE(d.settle(log));
        EXPECT_EQ(statuses(log), (Lines{"Loading...", "Loading Successful", "Saving...", "Save Successful."}));
        EXPECT_EQ(testdirs::readText(folder / "mysave20"), data::recordToJson(before));
    }
}

TEST(CloudSave, CompletionsComeInLaterFramesAndADuplicatedOneActsOnce) {
    Cloud c("twice", {{"coin", 321}}, [](ScriptedPlatform& p) {
        p.slot = recordText({{"coin", 777}});
        // Outcome, delay in frames, and whether the completion is delivered twice. The read below
        // has no extra delay but is doubled too.
        p.open = {Outcome::Success, 2, true};
        p.read = {Outcome::Success, 0, true};
    });
    eng::LogCapture log;
    c.download();
    EXPECT_EQ(c.fake->reads, 0);  // nothing arrives in the frame of the call
    gametest::frames(*c.w, 2);    // due two frames after the next one
    EXPECT_EQ(c.fake->reads, 0);
    gametest::frames(*c.w, 1);
    EXPECT_EQ(c.fake->reads, 1);
    // Enough frames for the second copies to arrive. A repeated open completion that was acted on
    // would start another read and raise the count to 2.
    gametest::frames(*c.w, 4);
    EXPECT_EQ(c.fake->reads, 1);
    EXPECT_EQ(statuses(log), (Lines{"Loading...", "Loading Successful"}));
    EXPECT_FLOAT_EQ(lobbytest::savedRecord(*c.w).coin, 777);
    // An empty queue shows that the duplicates were delivered and ignored, and are not still
    // waiting.
    EXPECT_EQ(c.fake->pendingCompletions(), 0u);
}

TEST(CloudSave, SignInResultsAndTheSignButtons) {
    Cloud ok("sign_in_ok");
    EXPECT_TRUE(ok.manager().GP_Sign_ON);
    EXPECT_EQ(ok.manager().statusText(), "Sign In Successful. :)");
    lobbytest::runFor(*ok.w, 3);
    EXPECT_TRUE(ok.manager().Status_Display->object().activeSelf());  // a success stays up

    // a button with both flags signs out and at once in again
    Logout& both = ok.w->createObject("SIGN").addComponent<Logout>();
    both.LOGIN = both.LOGOUT = true;
    // Changed only after the first sign-in has succeeded, so the button's new attempt is the one
    // that fails.
    ok.fake->signInSucceeds = false;
    both.onPointerDown();
    // Checked before any frame runs: signing out takes effect within the press, while the new
    // sign-in is answered in a later frame.
    EXPECT_FALSE(ok.manager().GP_Sign_ON);
    gametest::frames(*ok.w, 2);
    EXPECT_EQ(ok.manager().statusText(), "Sign In Failed. :(");
    // A failed sign-in is hidden after two seconds, unlike the success above.
    lobbytest::runFor(*ok.w, 2.1f);
    EXPECT_FALSE(ok.manager().Status_Display->object().activeSelf());
}

TEST(Leaderboards, AButtonWithAllThreeFlagsReportsTwiceAndShowsBothScreens) {
    Cloud c("board_all", {{"TOTAL_SCORE", 1234567}});
    eng::SceneObject& o = c.w->createObject("BOARD");
    eng::TextLabel& score = o.addComponent<eng::TextLabel>();
    Leaderboard& b = o.addComponent<Leaderboard>();
    // The flags are not exclusive. One tap carries out the action of each, which gives two reports
    // of the same score and two screens, the full list before the single board.
    b.LeaderboardUI = b.TarGet_LeaderboardUI = b.TarGet_LeaderboardUI_SCORE_IN = true;
    b.SCORE_TXT = eng::Ref<eng::TextLabel>(&score);
    // The label is filled in during a frame, so one has to run before its text is read.
    gametest::frames(*c.w, 1);
    EXPECT_EQ(score.text, "1,234,567");
    b.onPointerTap();
    gametest::frames(*c.w, 1);
    const std::string id = c.manager().ids().leaderboard_num;
    // Without an id the comparisons below would still match and prove nothing about which board
    // was used.
    ASSERT_FALSE(id.empty());
    using Report = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(c.fake->reports, (std::vector<Report>{{id, 1234567}, {id, 1234567}}));
    EXPECT_EQ(c.fake->shown, (Lines{"all leaderboards", "leaderboard " + id}));
    EXPECT_EQ(b.log, "True");
}

// Tapping the stage start is what sends the report. Offline no report is made, so the log stays
// empty instead of showing a failed result.
TEST(Leaderboards, TheLaunchReportsTheTotalScoreOnlyWhenOnlineAndSignedIn) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        Cloud c(online ? "launch_online" : "launch_offline", {{"TOTAL_SCORE", 42}},
                [&](ScriptedPlatform& p) { p.network = online; });
        lobby::findAny(*c.w, "NEXT_SCENE")->getComponent<NEXT_SCENE>()->tap("STAGE_START");
        gametest::frames(*c.w, 2);
        EXPECT_EQ(c.fake->reports.size(), online ? 1u : 0u);
        EXPECT_EQ(lobby::findAny(*c.w, "NEXT_SCENE")->getComponent<NEXT_SCENE>()->log(), online ? "True" : "");
    }
}

}  // namespace
