// The local platform: the slot as a file in a folder with the previous version
// kept beside it, sign-in and reachability from the settings, completions in a
// later frame, and scores, achievements and events that outlive the platform.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "services/local_platform.h"
#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using services::LocalPlatform;
using services::SavedGame;
using services::Status;

// A platform on `folder` driven by its own frame counter, as the game's frames would.
struct Desk {
    std::unique_ptr<LocalPlatform> p;
    // The platform reads this counter through its clock, so a test decides exactly when a frame
    // passes.
    std::uint64_t frame = 1;

    explicit Desk(const fs::path& folder, bool signIn = true, bool network = true) {
        p = std::make_unique<LocalPlatform>(LocalPlatform::Settings{folder, signIn, network, "Ace"});
        // The clock keeps this Desk's address, so a Desk must stay where it was built for as long
        // as its platform lives.
        p->setClock([this] { return frame; });
        p->authenticate({});
        // Sign-in also completes in a later frame. This step delivers it, so each test body starts
        // with the sign-in settled.
        step();
    }
    // The counter goes up before the pump, so that whatever was asked for in the previous frame is
    // now due.
    void step() { p->pump(++frame); }
    // Runs frames until `done` is set (a commit waits for its write).
    template <class T>
    T await(std::optional<T>& done) {
        // Gives up after 2000 frames, at least two seconds with the pauses, so a completion that
        // never comes fails the test instead of hanging it.
        for (int i = 0; i < 2000 && !done; ++i) {
            step();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a frame's worth of the writer
        }
        EXPECT_TRUE(done.has_value());
        // After a timeout a default value is returned, so the test can go on to report its other
        // checks without reading an empty optional.
        return done.value_or(T{});
    }
    // Turns the callback into a plain return value: the callback fills a local optional and await
    // runs frames until it is set. read and commit work the same way.
    std::pair<Status, SavedGame> open(const std::string& name = "mysave20") {
        std::optional<std::pair<Status, SavedGame>> r;
        p->openSavedGame(name, [&](Status s, SavedGame g) { r.emplace(s, g); });
        return await(r);
    }
    std::pair<Status, std::string> read(const SavedGame& g) {
        std::optional<std::pair<Status, std::string>> r;
        p->readSavedGame(g, [&](Status s, std::string b) { r.emplace(s, b); });
        return await(r);
    }
    // The handle passed to the callback is dropped. The tests commit again with the one they
    // opened, which stays usable after a commit.
    Status commit(const SavedGame& g, const std::string& bytes) {
        std::optional<Status> r;
        p->commitSavedGame(g, bytes, [&](Status s, SavedGame) { r = s; });
        return await(r);
    }
};

void writeFile(const fs::path& p, const std::string& text) {
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(p, std::ios::binary) << text;
}

TEST(LocalPlatform, TheSlotIsAFileAndTheReplacedVersionIsKeptBesideIt) {
    const fs::path folder = testdirs::fresh("local_slot");
    {
        // The inner scope ends the first platform before the next one starts on the folder, since
        // a platform that still holds the folder blocks commits from another.
        Desk d(folder);
        auto [s, slot] = d.open();
        ASSERT_EQ(s, Status::Success);
        EXPECT_EQ(d.read(slot), std::make_pair(Status::Success, std::string()));  // a new slot is empty
        EXPECT_EQ(d.commit(slot, "first"), Status::Success);
        EXPECT_EQ(d.commit(slot, "second"), Status::Success);
    }
    Desk again(folder);  // another run, or another computer syncing the folder
    auto [s, slot] = again.open();
    EXPECT_EQ(again.read(slot).second, "second");
    // The second commit moved "first" here. One older version is kept, under the slot's name with
    // ".previous" added.
    std::ifstream prev(folder / "mysave20.previous");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(prev), {}), "first");
}

TEST(LocalPlatform, AnUnreadableSlotResolvesToTheLastKnownGoodVersion) {
    const fs::path folder = testdirs::fresh("local_conflict");
    {
        Desk d(folder);
        auto slot = d.open().second;
        d.commit(slot, "good");
        // This commit pushes "good" into the previous version, the copy that the open below has to
        // fall back on.
        d.commit(slot, "newer");
    }
    // One byte over the limit is enough to make the slot unreadable. It is written while no
    // platform is running on the folder.
    writeFile(folder / "mysave20", std::string(LocalPlatform::kMaxSlotBytes + 1, 'x'));  // a sync tool's mess
    Desk d(folder);
    auto [s, slot] = d.open();
    ASSERT_EQ(s, Status::Success);
    EXPECT_EQ(d.read(slot).second, "good");
    // with no good version at all the open fails rather than offering an empty slot
    fs::remove(folder / "mysave20.previous");
    EXPECT_EQ(d.open().first, Status::Failure);
}

TEST(LocalPlatform, ASecondGameOnTheSameFolderCannotCommitWhileTheFirstHoldsIt) {
    const fs::path folder = testdirs::fresh("local_two_games");
    // Both platforms are alive at once, unlike in the tests that close one before they start the
    // next.
    Desk first(folder), second(folder);
    auto slot = first.open().second;
    ASSERT_EQ(first.commit(slot, "mine"), Status::Success);
    EXPECT_EQ(second.commit(second.open().second, "theirs"), Status::Failure);
    // Only writing is denied to the second game. It can still open and read the slot, and finds
    // the first game's text unchanged.
    EXPECT_EQ(second.read(second.open().second).second, "mine");
}

TEST(LocalPlatform, SignInAndReachabilityComeFromTheSettings) {
    struct Case {
        bool signIn, network;
        Status expected;
    };
    // One case with everything on, then one for each missing condition, so that each has its own
    // status: signed out gives NotSignedIn and no network gives Offline.
    for (const Case& k : {Case{true, true, Status::Success}, Case{false, true, Status::NotSignedIn},
                          Case{true, false, Status::Offline}}) {
        SCOPED_TRACE(static_cast<int>(k.expected));
        Desk d(testdirs::fresh("local_gate"), k.signIn, k.network);
        EXPECT_EQ(d.p->signedIn(), k.signIn);
        EXPECT_EQ(d.p->networkReachable(), k.network);
        EXPECT_EQ(d.open().first, k.expected);
        std::optional<bool> reported;
        d.p->reportScore("total_score", 5, [&](bool ok) { reported = ok; });
        // Scores pass the same gate as the slot. A refused report still calls back, with false, so
        // a caller waiting for the answer is not left hanging.
        EXPECT_EQ(d.await(reported), k.expected == Status::Success);
    }
}

TEST(LocalPlatform, NothingCompletesInTheFrameOfItsCall) {
    Desk d(testdirs::fresh("local_frames"));
    int calls = 0;
    d.p->unlockAchievement("first_clear", [&](bool) { ++calls; });
    d.p->pump(d.frame);  // the same frame again
    // What counts is the frame number and not the number of pumps, so a second pump within the
    // same frame delivers nothing.
    EXPECT_EQ(calls, 0);
    d.step();
    EXPECT_EQ(calls, 1);
}

TEST(LocalPlatform, HostileNamesAreRefused) {
    Desk d(testdirs::fresh("local_names"));
    // An empty name, a path upwards, a leading dot, a separator, a space and a leading dash. The
    // name becomes a file name in the folder, so each is refused with a Failure through the usual
    // callback.
    for (const char* bad : {"", "../save", ".lock", "a/b", "platform json", "-x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(d.open(bad).first, Status::Failure);
    }
    // an unopened slot is never committed
    EXPECT_EQ(d.commit(SavedGame{"mysave20", "mysave20", false}, "x"), Status::Failure);
}

TEST(LocalPlatform, ScoresAchievementsEventsAndEntriesOutliveThePlatform) {
    const fs::path folder = testdirs::fresh("local_state");
    {
        Desk d(folder);
        // The callbacks in this block are empty, which the platform accepts when nobody needs the
        // answer.
        d.p->reportScore("total_score", 900, {});
        d.p->reportScore("total_score", 300, {});  // not a best: kept 900
        d.p->unlockAchievement("first_clear", {});
        d.p->incrementAchievement("coin_collector", 2, {});
        d.p->incrementEvent("stage_launch", 3);
        d.p->saveEntry("mysave", "want data", {});
        d.step();
    }
    Desk d(folder);
    std::optional<std::vector<services::Score>> scores;
    d.p->loadScores("total_score", [&](std::vector<services::Score> s) { scores = s; });
    const auto got = d.await(scores);
    // One row, though two scores were reported: a player has one entry on the board, and 300 does
    // not replace 900.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].value, 900);
    std::optional<services::EventCount> event;
    d.p->loadEvent("stage_launch", [&](bool, services::EventCount e) { event = e; });
    EXPECT_EQ(d.await(event).count, 3);
    std::optional<std::string> entry;
    d.p->loadEntry("mysave", [&](bool, std::string t) { entry = t; });
    EXPECT_EQ(d.await(entry), "want data");
    d.p->showAchievements();
    EXPECT_NE(d.p->screen().find("first_clear  unlocked"), std::string::npos) << d.p->screen();
    // The increment by 2 was enough to unlock this one, and its count is shown in brackets.
    EXPECT_NE(d.p->screen().find("coin_collector  unlocked (2)"), std::string::npos) << d.p->screen();
    d.p->showLeaderboard("total_score");
    // The name in the row is the player name from the settings that Desk passes in.
    EXPECT_NE(d.p->screen().find("1. Ace  900"), std::string::npos) << d.p->screen();
}

TEST(LocalPlatform, AnUnreadableStateFileIsKeptAsideAndTheRestWorks) {
    const fs::path folder = testdirs::fresh("local_bad_state");
    // A hundred opened arrays that are never closed, so this is not valid JSON. It has to be in
    // place before the platform starts.
    writeFile(folder / "platform.json", std::string(100, '[') + "1");
    Desk d(folder);
    std::optional<bool> ok;
    d.p->reportScore("total_score", 10, [&](bool b) { ok = b; });
    EXPECT_TRUE(d.await(ok));
    // The damaged file is kept under a new name, so its contents are not lost when new state is
    // saved.
    EXPECT_TRUE(fs::exists(folder / "platform.json.unreadable"));
}

}  // namespace
