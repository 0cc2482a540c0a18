/*
 * Checks the engine's file storage, preferences, input and number formatting, none of which needs
 * a World here. Most tests are about Storage: replacing whole files, queueing writes for a
 * background writer, letting one holder at a time write a directory, and refusing bad names and
 * sizes. Preferences work through a Storage and keep their values in its prefs.json. Each test
 * that uses the disk has a directory of its own, emptied before it starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <sys/resource.h>

#include "engine/engine.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// Removes what an earlier run left and does not create the directory again: a Storage makes it
// when it writes. Tests that place files there by hand create it themselves.
fs::path freshDir(const std::string& name) {
    fs::path d = testdirs::fresh("storage_" + name);
    fs::remove_all(d);
    return d;
}
}  // namespace

// What the directory holds besides the lock file.
std::set<std::string> filesIn(const fs::path& dir) {
    // The iterator throws if the directory does not exist, so call this only after something has
    // been written there.
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != ".lock") out.insert(e.path().filename().string());
    return out;
}

TEST(Storage, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    eng::Storage s(freshDir("write"));
    ASSERT_TRUE(s.writeText("save", "{\"coin\":1}"));
    // The second text is shorter than the first, so bytes left over from an overwrite in place
    // would show in the read below.
    ASSERT_TRUE(s.writeText("save", "{}"));
    EXPECT_EQ(*s.readText("save"), "{}");
    EXPECT_EQ(filesIn(s.directory()), std::set<std::string>{"save"});
}

// The file size limit makes the write fail half-way even for root, as a full disk would.
TEST(Storage, FailedWriteKeepsTheOldFile) {
    eng::Storage s(freshDir("fail"));
    ASSERT_TRUE(s.writeText("save", "old"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call returns an error instead, and that is the path under test.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. Four bytes are
    // fewer than either text below needs.
    tiny.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    eng::LogCapture log;
    // The result is kept and checked later, because the limit covers the whole process, including
    // test output sent to a file.
    const bool wrote = s.writeText("save", "a new record longer than the limit");
    // True means only that the text was queued; the write itself fails later, on the writer's
    // side.
    ASSERT_TRUE(s.writeTextLater("prefs.json", "also longer than the limit"));
    // Must come before the limit is lifted, or the queued write could still run afterwards and
    // succeed.
    s.flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(*s.readText("save"), "old");
    EXPECT_FALSE(s.exists("prefs.json"));
    EXPECT_TRUE(log.contains("'" + (s.directory() / "save").string() + "' failed"));
    EXPECT_TRUE(log.contains("prefs.json"));  // the writer's failure is told on the caller's thread
    EXPECT_EQ(filesIn(s.directory()), std::set<std::string>{"save"});
}

TEST(Storage, QueuedWritesLandInOrderAndReadsAndTheEndWaitForThem) {
    const fs::path dir = freshDir("later");
    {
        eng::Storage s(dir);
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(s.writeTextLater("save", "record " + std::to_string(i)));
            ASSERT_TRUE(s.writeTextLater("other", "other " + std::to_string(i)));
            // Reading a name with queued writes has to wait for them: at i = 50 the answer must be
            // "record 50", even if the writer was still behind.
            if (i % 50 == 0) EXPECT_EQ(*s.readText("save"), "record " + std::to_string(i));  // never an older one
        }
        ASSERT_TRUE(s.writeText("other", "written now"));  // no queued text may land after it
        // No flush follows, so this text reaches the disk only if the destructor finishes the
        // queue.
        ASSERT_TRUE(s.writeTextLater("save", "last"));
    }  // the store's end waits for its writer
    eng::Storage again(dir);
    EXPECT_EQ(*again.readText("save"), "last");
    EXPECT_EQ(*again.readText("other"), "written now");
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"other", "save"}));
}

// A second game on the same data folder must never write it; the lock goes with its holder.
TEST(Storage, OnlyTheHolderOfTheDirectoryWrites) {
    const fs::path dir = freshDir("lock");
    auto first = std::make_unique<eng::Storage>(dir);
    ASSERT_TRUE(first->writeText("save", "first"));
    {
        eng::Storage second(dir);
        eng::LogCapture log;
        const eng::Storage::DirectoryCheck check = second.open();
        EXPECT_EQ(check.access, eng::Storage::Access::Busy);
        EXPECT_NE(check.reason.find("already running"), std::string::npos) << check.reason;
        EXPECT_NE(check.reason.find(dir.string()), std::string::npos) << check.reason;
        EXPECT_FALSE(second.writeText("save", "second"));
        EXPECT_FALSE(second.writeTextLater("save", "second"));
        EXPECT_FALSE(second.remove("save"));
        EXPECT_EQ(second.readText("save"), "first");  // reading is fine
        // Releasing the lock does not help the second store: once refused, it stays refused for
        // its lifetime. Otherwise it could write back data it read before the first one's last
        // save.
        first.reset();
        EXPECT_FALSE(second.writeText("save", "second"));  // it loaded before the first one's last save
        // One newline for the refused open, three refused writes and the refused remove together.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();  // said once
    }
    // The next store to hold the directory clears away this leftover temporary, but must keep
    // notes.tmp.txt, whose name is only similar.
    std::ofstream(dir / "save.tmp.123.4") << "left by a crash";
    std::ofstream(dir / "notes.tmp.txt") << "not ours";
    eng::Storage third(dir);
    EXPECT_TRUE(third.writeText("save", "third"));
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"notes.tmp.txt", "save"}));
}

TEST(Storage, ADirectoryThatCannotBeWrittenIsToldOnceWithTheReason) {
    const fs::path root = freshDir("unwritable");
    fs::create_directories(root);
    // A plain file in the place of a directory fails for every user, whereas root would pass over
    // missing write permission.
    std::ofstream(root / "file") << "x";
    struct Case {
        fs::path dir;
        const char* osSays;
    };
    // In the first case the path is itself a file; in the second it lies below one, so the
    // directory cannot be created.
    for (const Case& c : {Case{root / "file", "Not a directory"}, Case{root / "file" / "data", "Not a directory"}}) {
        SCOPED_TRACE(c.dir);
        eng::Storage s(c.dir);
        eng::LogCapture log;
        const eng::Storage::DirectoryCheck check = s.open();
        EXPECT_EQ(check.access, eng::Storage::Access::Unwritable);
        EXPECT_NE(check.reason.find(c.dir.string()), std::string::npos) << check.reason;
        EXPECT_NE(check.reason.find(c.osSays), std::string::npos) << check.reason;
        EXPECT_FALSE(s.writeText("save", "x"));
        EXPECT_FALSE(s.writeTextLater("save", "x"));
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    }
}

TEST(Storage, KeepingAsideNeverReplacesAnEarlierCopy) {
    eng::Storage s(freshDir("aside"));
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(s.writeText("save", text));
        // The first copy takes the plain name, and later ones get .1, .2 and so on, so the oldest
        // copy is never lost.
        ASSERT_TRUE(s.moveAside("save", "save.unreadable"));
    }
    EXPECT_FALSE(s.exists("save"));
    EXPECT_EQ(s.readText("save.unreadable"), "first");
    EXPECT_EQ(s.readText("save.unreadable.1"), "second");
    EXPECT_EQ(s.readText("save.unreadable.2"), "third");
}

TEST(Storage, RefusesNamesThatLeaveTheDirectoryAndOversizeFiles) {
    eng::Storage s(freshDir("names"));
    eng::LogCapture log;
    // A name must be a plain file name. Even a/b is refused, though it would stay inside the
    // directory.
    for (const char* bad : {"../escape", "/etc/passwd", "a/b", "..", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(s.writeText(bad, "x"));
        EXPECT_FALSE(s.readText(bad));
    }
    EXPECT_FALSE(fs::exists(s.directory().parent_path() / "escape"));
    // The refused calls above need not have created the directory, and the stream below cannot do
    // it.
    fs::create_directories(s.directory());
    // One byte over the limit, the smallest size that must be refused.
    std::ofstream(s.directory() / "huge") << std::string(eng::Storage::kMaxFileBytes + 1, 'x');
    EXPECT_FALSE(s.readText("huge"));
}

TEST(Preferences, PersistAcrossInstancesAndSurviveACorruptFile) {
    eng::Storage s(freshDir("prefs"));
    {
        eng::Preferences p(s);
        p.setInt("AOUDIO_STOP", 1);
        p.setString("PP_NUMBER", "3");
    }
    eng::Preferences again(s);
    EXPECT_EQ(again.getInt("AOUDIO_STOP"), 1);
    EXPECT_EQ(again.getString("PP_NUMBER"), "3");
    EXPECT_EQ(again.getInt("MISSING", 7), 7);
    again.deleteKey("AOUDIO_STOP");
    // The object called again is still alive, so the deletion must have reached the store at once
    // and not at its end.
    EXPECT_FALSE(eng::Preferences(s).hasKey("AOUDIO_STOP"));

    ASSERT_TRUE(s.writeText("prefs.json", "{not json"));
    eng::LogCapture log;
    // A file that does not parse gives empty preferences and a log line naming it, not a failed
    // start.
    eng::Preferences broken(s);
    EXPECT_FALSE(broken.hasKey("PP_NUMBER"));
    EXPECT_TRUE(log.contains("prefs.json"));
}

TEST(ScriptedInput, ReadsTheTimelineAndRejectsMalformedEvents) {
    std::string error;
    auto ok = eng::ScriptedInput::fromJson(
        R"([{"frame": 2, "pointer": "down", "x": 10, "y": 20}, {"frame": 4, "key": "Space"}])", &error);
    ASSERT_TRUE(ok) << error;
    eng::Input input;
    std::vector<eng::InputEvent> ev;
    for (std::uint64_t f = 1; f <= 5; ++f) {
        ev.clear();
        ok->poll(f, ev);
        // Called on frames without events too, since that is what ends the pressed state: the
        // pointer goes down on frame 2, counts as pressed there only, and stays held to frame 5
        // because no up event comes.
        input.beginFrame(ev);
        EXPECT_EQ(input.pointerPressed(), f == 2) << f;
        EXPECT_EQ(input.pointerHeld(), f >= 2) << f;
        EXPECT_EQ(input.keyPressed(eng::Key::Space), f == 4) << f;
    }
    EXPECT_EQ(input.pointerPosition(), eng::Vec2(10, 20));
    // In order: not an array, no frame, an unknown pointer action, no coordinates, a negative
    // frame, an unknown key.
    for (const char* bad : {"{}", "[{\"pointer\":\"down\",\"x\":1,\"y\":1}]", "[{\"frame\":1,\"pointer\":\"drag\",\"x\":1,\"y\":1}]",
                            "[{\"frame\":1,\"pointer\":\"down\"}]", "[{\"frame\":-1,\"key\":\"Space\"}]", "[{\"frame\":1,\"key\":\"F13\"}]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::ScriptedInput::fromJson(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PointerInput, ATapWithinOneFrameIsPressHeldAndReleased) {
    eng::Input input;
    using K = eng::InputEvent::Kind;
    // Down and up arrive in one batch. Held must still read true for this frame, or code that
    // looks only at held would miss a quick tap.
    input.beginFrame({{K::PointerDown, {1, 1}}, {K::PointerUp, {1, 1}}});
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleased());
    input.beginFrame({});
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FALSE(input.pointerReleased());
}

TEST(Formatting, N0GroupsThousandsAndRounds) {
    // 999 and 1000 sit on either side of the first separator, and 12345.6 is rounded before it is
    // grouped. -0.2 rounds to zero and must not keep its minus sign.
    const std::pair<double, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {12345.6, "12,346"},
                                                   {-1234567, "-1,234,567"}, {-0.2, "0"}};
    for (auto [v, s] : cases) EXPECT_EQ(eng::formatN0(v), s) << v;
}
