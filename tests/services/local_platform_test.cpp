// The local platform: the slot as a file in a folder with the previous version
// kept beside it, what it does with a slot it cannot use, two games sharing the
// folder, sign-in and reachability from the settings, completions in a later
// frame, and scores, achievements and events that outlive the platform.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/log.h"
#include "services/local_platform.h"
#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using services::LocalPlatform;
using services::SavedGame;
using services::Status;

// A platform on `folder` driven by its own frame counter, as the game's frames would.
struct Desk {
    // The clock and the pump both use `frame`, so the platform sees one time line. The clock
    // lambda holds `this`: a Desk has to stay where it was built for as long as its platform
    // lives.
    std::unique_ptr<LocalPlatform> p;
    std::uint64_t frame = 1;

    // `lockWait` bounds how long a write waits for the folder's lock. The two seconds suit tests
    // where the lock comes free; a test that holds it for good passes a short one, so that the
    // failure comes quickly.
    explicit Desk(const fs::path& folder, bool signIn = true, bool network = true,
                  std::chrono::milliseconds lockWait = std::chrono::seconds(2)) {
        p = std::make_unique<LocalPlatform>(LocalPlatform::Settings{folder, signIn, network, "Ace", lockWait});
        p->setClock([this] { return frame; });
        // Sign-in is a request like the others, and its completion needs a later frame. The step
        // after it delivers that completion, so a test body starts with sign-in already decided.
        p->authenticate({});
        step();
    }
    // The counter goes up before the pump. Calls made since the last step carry the old number,
    // and the pump runs with the next one, which is what makes their completions due.
    void step() { p->pump(++frame); }
    // Runs frames until `done` is set (a commit waits for its write).
    template <class T>
    T await(std::optional<T>& done) {
        // `done` is tested before the first step, so an answer that is already there costs no
        // frame. The limit is 2000 rounds with a sleep of at least 1 ms in each, so a missing
        // answer ends the wait after two seconds or a little more.
        for (int i = 0; i < 2000 && !done; ++i) {
            step();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a frame's worth of the writer
        }
        // A timeout is recorded as a failure without leaving the test. The caller then gets a
        // default-made T to go on with, so T needs a default constructor.
        EXPECT_TRUE(done.has_value());
        return done.value_or(T{});
    }
    // Turns the callback into a return value. The callback fills a local, and `await` runs frames
    // until it is set; `read` and `commit` work the same way.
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
    // The SavedGame that comes back with the status is dropped. Tests go on using the one they got
    // from `open`, even for several commits in a row.
    Status commit(const SavedGame& g, const std::string& bytes) {
        std::optional<Status> r;
        p->commitSavedGame(g, bytes, [&](Status s, SavedGame) { r = s; });
        return await(r);
    }
};

// The stream is a temporary, closed at the end of the statement, so the whole text is in the file
// before the next line runs. An existing file is replaced, and binary mode keeps the bytes as
// given.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Slot texts: the game's slots hold JSON objects.
std::string slotText(int score) { return "{\"TOTAL_SCORE\": " + std::to_string(score) + "}"; }

TEST(LocalPlatform, TheSlotIsAFileAndTheReplacedVersionIsKeptBesideIt) {
    const fs::path folder = testdirs::fresh("local_slot");
    {
        // The inner block destroys this platform before the next one starts, so what `again` reads
        // can only have come from the folder.
        Desk d(folder);
        auto [s, slot] = d.open();
        ASSERT_EQ(s, Status::Success);
        EXPECT_EQ(d.read(slot), std::make_pair(Status::Success, std::string()));  // a new slot is empty
        EXPECT_EQ(d.commit(slot, slotText(1)), Status::Success);
        EXPECT_EQ(d.commit(slot, slotText(2)), Status::Success);
    }
    Desk again(folder);  // another run, or another computer syncing the folder
    auto [s, slot] = again.open();
    EXPECT_EQ(again.read(slot).second, slotText(2));
    // The second commit moved version 1 here and put version 2 in the slot.
    EXPECT_EQ(testdirs::readText(folder / "mysave20.previous"), slotText(1));
}

TEST(LocalPlatform, AnUnreadableSlotResolvesToTheLastKnownGoodVersion) {
    const fs::path folder = testdirs::fresh("local_conflict");
    {
        Desk d(folder);
        auto slot = d.open().second;
        d.commit(slot, slotText(1));
        d.commit(slot, slotText(2));
    }
    // One byte over the limit is enough to make the slot unusable. At this point the slot held
    // version 2 and `.previous` held version 1, so the read below falls back to 1 and not to the
    // newest text.
    writeFile(folder / "mysave20", std::string(LocalPlatform::kMaxSlotBytes + 1, 'x'));  // a sync tool's mess
    Desk d(folder);
    auto [s, slot] = d.open();
    ASSERT_EQ(s, Status::Success);
    EXPECT_EQ(d.read(slot).second, slotText(1));
    // with no good version at all the slot reads as damaged rather than as an empty one
    fs::remove(folder / "mysave20.previous");
    auto [s2, bare] = d.open();
    ASSERT_EQ(s2, Status::Success);
    EXPECT_EQ(d.read(bare), std::make_pair(Status::Damaged, std::string()));
}

// Whatever is in the slot's place, a read never gets it and never waits on it, the last
// known good version is what a read gets instead and is never replaced by it, and an
// upload puts a plain file in its place.
TEST(LocalPlatform, ASlotThatIsNotAGoodPlainFileIsNeverReadOrKept) {
    // The link's target lies outside the slot's folder. The check near the end of the loop shows
    // that a commit replaced the link and did not write through it.
    const fs::path secrets = testdirs::fresh("local_secrets");
    const std::string secretText = "{\"root\": \"x:0:0\"}";  // readable JSON: only the link gives it away
    writeFile(secrets / "passwd", secretText);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        // Set when the thing in the slot's place has contents of its own, which must survive being
        // moved out of the way.
        bool directory = false;
    };
    // A vector, because one more case may be added below. The half copy is the first nine
    // characters of the text for score 5, `{"TOTAL_S`, which does not parse.
    std::vector<Case> cases = {
        {"a half copy", [](const fs::path& p) { writeFile(p, slotText(5).substr(0, 9)); }},
        {"over the limit", [](const fs::path& p) {
             // This is well-formed JSON, so only its size can rule it out: the limit plus the 11
             // characters around the padding.
             writeFile(p, "{\"pad\": \"" + std::string(LocalPlatform::kMaxSlotBytes, 'x') + "\"}");
         }},
        {"a directory", [](const fs::path& p) {
             fs::create_directory(p);
             writeFile(p / "inside", "kept");
         }, true},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a readable file", [&](const fs::path& p) { fs::create_symlink(secrets / "passwd", p); }},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a socket", [](const fs::path& p) {
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             // `sun_path` is a fixed array and the copy adds a terminating zero, so the path must
             // be strictly shorter. An ASSERT in one of these lambdas returns from the lambda
             // only, not from the test.
             ASSERT_LT(p.string().size(), sizeof a.sun_path);
             std::strcpy(a.sun_path, p.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // `bind` creates the socket's entry in the folder, and closing the descriptor leaves
             // that entry behind for the platform to find.
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
             ::close(fd);
         }},
    };
    if (::geteuid() != 0)  // the superuser reads any file
        cases.push_back({"an unreadable file", [](const fs::path& p) {
                             writeFile(p, slotText(5));
                             fs::permissions(p, fs::perms::none);
                         }});
    for (const Case& k : cases)
        for (bool kept : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (kept ? ", a good version kept" : ", nothing kept"));
            // The case's index, with a "k" when a good version is kept, gives each run its own
            // folder: case 3 uses `local_unusable_3k` and then `local_unusable_3`.
            const fs::path folder = testdirs::fresh("local_unusable_" + std::to_string(&k - cases.data()) + (kept ? "k" : ""));
            const fs::path previous = folder / "mysave20.previous";
            if (kept) writeFile(previous, slotText(777));
            k.make(folder / "mysave20");
            Desk d(folder);
            // Opening succeeds whatever stands in the slot's place; the read is what tells a
            // fallback from damage.
            auto [s, slot] = d.open();
            ASSERT_EQ(s, Status::Success);
            EXPECT_EQ(d.read(slot), kept ? std::make_pair(Status::Success, slotText(777))
                                         : std::make_pair(Status::Damaged, std::string()));
            EXPECT_EQ(d.commit(slot, slotText(1)), Status::Success);
            // `symlink_status` looks at the entry itself. With a plain `status`, a link still
            // pointing at a readable file would pass as a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "mysave20")));
            EXPECT_EQ(testdirs::readText(folder / "mysave20"), slotText(1));
            if (kept) {
                // A commit normally moves the replaced version here. The unusable one must not
                // take that path, or it would push out 777, the only good text left.
                EXPECT_EQ(testdirs::readText(previous), slotText(777));
            } else {
                EXPECT_FALSE(fs::exists(fs::symlink_status(previous)));
            }
            if (k.directory) {
                // A directory is not deleted to make room: it moves to the `.unreadable` name with
                // its contents.
                EXPECT_EQ(testdirs::readText(folder / "mysave20.unreadable" / "inside"), "kept");
            }
            EXPECT_EQ(testdirs::readText(secrets / "passwd"), secretText);
            EXPECT_EQ(d.read(d.open().second).second, slotText(1));
        }
}

// Another game (another process: the lock is the operating system's) shares the folder.
TEST(LocalPlatform, TwoGamesOnOneFolderTakeTurnsAndAWriteHoldsTheFolderOnlyWhileItRuns) {
    const fs::path folder = testdirs::fresh("local_two_games");
    {
        // Both platforms stay alive through all three commits. If either kept the lock between
        // writes, the other's commit would run out of time and not return Success.
        Desk first(folder), second(folder);
        ASSERT_EQ(first.commit(first.open().second, slotText(1)), Status::Success);
        std::optional<bool> reported;
        first.p->reportScore("total_score", 5, [&](bool ok) { reported = ok; });
        // A score report writes to the folder too, so it is awaited before the second game's turn.
        first.await(reported);
        EXPECT_EQ(second.commit(second.open().second, slotText(2)), Status::Success);
        EXPECT_EQ(first.commit(first.open().second, slotText(3)), Status::Success);
        EXPECT_EQ(testdirs::readText(folder / "mysave20"), slotText(3));
        EXPECT_EQ(testdirs::readText(folder / "mysave20.previous"), slotText(2));
    }
    // A write waits while another game's is under way, and fails rather than hangs when it never ends.
    const int held = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // A `flock` belongs to the open file description, so this descriptor shuts out the platform's
    // own even though both are in one process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        Desk patient(folder);
        const SavedGame slot = patient.open().second;
        std::optional<Status> done;
        patient.p->commitSavedGame(slot, slotText(4), [&](Status s, SavedGame) { done = s; });
        // Twenty rounds take at least 40 ms, normally far less than the default wait of two
        // seconds. The commit should therefore still be waiting, with neither a success nor a
        // failure reported.
        for (int i = 0; i < 20; ++i) {
            patient.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(done.has_value());
        ::flock(held, LOCK_UN);
        // The commit made before the unlock is the one that completes; it is not asked for again.
        EXPECT_EQ(patient.await(done), Status::Success);
        EXPECT_EQ(testdirs::readText(folder / "mysave20"), slotText(4));
    }
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Desk hurried(folder, true, true, std::chrono::milliseconds(20));
    // Opening gives a usable slot while the lock is held, as `patient` showed, so the failure here
    // comes from the write giving up after its 20 ms.
    EXPECT_EQ(hurried.commit(hurried.open().second, slotText(5)), Status::Failure);
    EXPECT_EQ(testdirs::readText(folder / "mysave20"), slotText(4));
    ::close(held);
}

TEST(LocalPlatform, SignInAndReachabilityComeFromTheSettings) {
    struct Case {
        bool signIn, network;
        Status expected;
    };
    for (const Case& k : {Case{true, true, Status::Success}, Case{false, true, Status::NotSignedIn},
                          Case{true, false, Status::Offline}}) {
        SCOPED_TRACE(static_cast<int>(k.expected));
        Desk d(testdirs::fresh("local_gate"), k.signIn, k.network);
        EXPECT_EQ(d.p->signedIn(), k.signIn);
        EXPECT_EQ(d.p->networkReachable(), k.network);
        EXPECT_EQ(d.open().first, k.expected);
        std::optional<bool> reported;
        d.p->reportScore("total_score", 5, [&](bool ok) { reported = ok; });
        // Scores pass the same gate as slots: the report succeeds only in the case that is both
        // signed in and online.
        EXPECT_EQ(d.await(reported), k.expected == Status::Success);
    }
}

TEST(LocalPlatform, NothingCompletesInTheFrameOfItsCall) {
    Desk d(testdirs::fresh("local_frames"));
    // The constructor's step has left the counter at 2, so the unlock is asked for in frame 2.
    // Pumping 2 again delivers nothing; the step pumps 3 and delivers it once.
    int calls = 0;
    d.p->unlockAchievement("first_clear", [&](bool) { ++calls; });
    d.p->pump(d.frame);  // the same frame again
    EXPECT_EQ(calls, 0);
    d.step();
    EXPECT_EQ(calls, 1);
}

TEST(LocalPlatform, HostileNamesAreRefused) {
    Desk d(testdirs::fresh("local_names"));
    // The list covers an empty name, a way out of the folder, the lock file's own name, a
    // subfolder, a space and a leading dash.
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
        // The empty callbacks are allowed: nobody waits for these results. What counts is that the
        // state is in the folder once the block ends.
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
    // One call with a step of 2 both unlocks the achievement and leaves the count 2 on the screen.
    EXPECT_NE(d.p->screen().find("coin_collector  unlocked (2)"), std::string::npos) << d.p->screen();
    d.p->showLeaderboard("total_score");
    // "Ace" is the player name that Desk puts in the settings, and 900 is the best score and not
    // the later 300.
    EXPECT_NE(d.p->screen().find("1. Ace  900"), std::string::npos) << d.p->screen();
}

TEST(LocalPlatform, ADamagedLeaderboardEntryIsLeftOutOfTheBoardsAndMendedByTheNextReport) {
    const fs::path folder = testdirs::fresh("local_bad_board");
    writeFile(folder / "platform.json",
              R"({"scores": {"a_number": 5, "a_text": "x", "a_list": [1], "a_null": null, "good": {"value": 1200}}})");
    Desk d(folder);
    eng::LogCapture log;
    EXPECT_NO_THROW(d.p->showAllLeaderboards());
    // Comparing the whole screen shows that the number, the text, the list and the null are all
    // left out. The one object with a `value` remains, with its thousands separated.
    EXPECT_EQ(d.p->screen(), "LEADERBOARDS\ngood  1,200");
    EXPECT_TRUE(log.contains("leaderboard 'a_text' is not an entry"));
    std::optional<bool> ok;
    // The entry under this name is a list. The report puts a proper entry in its place, so the
    // next board shows it with 42.
    d.p->reportScore("a_list", 42, [&](bool b) { ok = b; });
    EXPECT_TRUE(d.await(ok));
    d.p->showAllLeaderboards();
    EXPECT_NE(d.p->screen().find("a_list  42"), std::string::npos) << d.p->screen();
}

TEST(LocalPlatform, AnUnreadableStateFileIsKeptAsideAndTheRestWorks) {
    const fs::path folder = testdirs::fresh("local_bad_state");
    // A hundred opened brackets that are never closed, so the text cannot be parsed as JSON.
    writeFile(folder / "platform.json", std::string(100, '[') + "1");
    {
        Desk d(folder);
        std::optional<bool> ok;
        d.p->reportScore("total_score", 10, [&](bool b) { ok = b; });
        // The report succeeds although the old state could not be read: the platform starts from a
        // fresh state and does not refuse to work.
        EXPECT_TRUE(d.await(ok));
    }  // the platform finishes its writes as it goes
    EXPECT_TRUE(fs::exists(folder / "platform.json.unreadable"));
}

}  // namespace
