/*
 * Runs the file store against real folders, with failures made on purpose: a size limit, a folder
 * locked by another store, dangling links, a folder moved away in mid-use. A test writes through
 * one store, then checks the disk, the captured log and often a second store on the same folder,
 * so the order in which stores open and close matters. Queued writes land on a writer, so a test
 * flushes or ends the store before it looks at the files directly. The later tests build
 * preferences on such a store, then check scripted and pointer input and number formatting in
 * memory alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>

#include "engine/engine.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// The path is left absent, so the store has to make the folder itself. A test that puts files
// there by hand before the store has written must create it first.
fs::path freshDir(const std::string& name) {
    fs::path d = testdirs::fresh("storage_" + name);
    fs::remove_all(d);
    return d;
}
}  // namespace

// What the directory holds besides the lock file.
std::set<std::string> filesIn(const fs::path& dir) {
    // A set, because directory_iterator gives names in no fixed order. It does not look into
    // subfolders, and it throws if the folder is absent.
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != ".lock") out.insert(e.path().filename().string());
    return out;
}

TEST(Storage, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    eng::Storage s(freshDir("write"));
    ASSERT_TRUE(s.writeText("save", "{\"coin\":1}"));
    // The second text is shorter on purpose: written over the first without cutting it, the file
    // would read {}coin":1} instead of {}.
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
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error that the store can report.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    // A copy with a lower soft limit only; the hard limit stays, so the process may raise the soft
    // one again without privileges.
    rlimit tiny = saved;
    // Four bytes fit and the fifth does not, so the new text breaks off after it has begun. "old",
    // at three bytes, was already on disk.
    tiny.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    eng::LogCapture log;
    // The result is kept and checked once the limit is lifted, because the limit covers the whole
    // process, including a test log that goes to a file.
    const bool wrote = s.writeText("save", "a new record longer than the limit");
    // True here means queued, not written; the failure comes later, on the writer.
    ASSERT_TRUE(s.writeTextLater("prefs.json", "also longer than the limit"));
    // The flush must come before the limit is lifted, or the writer could reach this text
    // afterwards and succeed.
    s.flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(*s.readText("save"), "old");
    // This name had no earlier file to keep, so a failed write must leave nothing under it, not
    // even the first four bytes.
    EXPECT_FALSE(s.exists("prefs.json"));
    EXPECT_TRUE(log.contains("'" + (s.directory() / "save").string() + "' failed"));
    EXPECT_TRUE(log.contains("prefs.json"));  // the writer's failure is told on the caller's thread
    EXPECT_EQ(filesIn(s.directory()), std::set<std::string>{"save"});
}

TEST(Storage, QueuedWritesLandInOrderAndReadsAndTheEndWaitForThem) {
    const fs::path dir = freshDir("later");
    {
        eng::Storage s(dir);
        // Two names take turns in the queue, and the reads at rounds 0, 50, 100 and 150 come right
        // after the round's texts are queued, when the writer may still be behind.
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(s.writeTextLater("save", "record " + std::to_string(i)));
            ASSERT_TRUE(s.writeTextLater("other", "other " + std::to_string(i)));
            if (i % 50 == 0) {
                EXPECT_EQ(*s.readText("save"), "record " + std::to_string(i));  // never an older one
            }
        }
        // The direct write follows 200 queued texts for the same name. If it overtook them, "other
        // 199" could land last.
        ASSERT_TRUE(s.writeText("other", "written now"));  // no queued text may land after it
        ASSERT_TRUE(s.writeTextLater("save", "last"));
    }  // the store's end waits for its writer
    // Opened after the first store's block has closed, which has both drained its queue and let go
    // of the lock.
    eng::Storage again(dir);
    EXPECT_EQ(*again.readText("save"), "last");
    EXPECT_EQ(*again.readText("other"), "written now");
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"other", "save"}));
}

// A second game on the same data folder must never write it; the lock goes with its holder.
TEST(Storage, OnlyTheHolderOfTheDirectoryWrites) {
    const fs::path dir = freshDir("lock");
    // Held by pointer so that its lock can be released in the middle of the test, while the second
    // store is still alive.
    auto first = std::make_unique<eng::Storage>(dir);
    ASSERT_TRUE(first->writeText("save", "first"));
    {
        eng::Storage second(dir);
        eng::LogCapture log;
        // Asked for directly to see the reason; the refused writes below return only false.
        const eng::Storage::DirectoryCheck check = second.open();
        EXPECT_EQ(check.access, eng::Storage::Access::Busy);
        EXPECT_NE(check.reason.find("already running"), std::string::npos) << check.reason;
        EXPECT_NE(check.reason.find(dir.string()), std::string::npos) << check.reason;
        EXPECT_FALSE(second.writeText("save", "second"));
        EXPECT_FALSE(second.writeTextLater("save", "second"));
        EXPECT_FALSE(second.remove("save"));
        EXPECT_EQ(second.readText("save"), "first");  // reading is fine
        // The lock is free from here on, yet the second store goes on refusing: being busy at its
        // opening holds for its whole life.
        first.reset();
        EXPECT_FALSE(second.writeText("save", "second"));  // it loaded before the first one's last save
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();  // said once
    }
    // Two names that look alike. The one with numbers after ".tmp." has the form of a store's
    // temporary and is cleared by the next holder of the folder; the other merely contains ".tmp."
    // and must stay.
    std::ofstream(dir / "save.tmp.123.4") << "left by a crash";
    std::ofstream(dir / "notes.tmp.txt") << "not ours";
    eng::Storage third(dir);
    EXPECT_TRUE(third.writeText("save", "third"));
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"notes.tmp.txt", "save"}));
}

TEST(Storage, ADirectoryThatCannotBeWrittenIsToldOnceWithTheReason) {
    const fs::path root = freshDir("unwritable");
    fs::create_directories(root);
    std::ofstream(root / "file") << "x";
    // A link to a folder that is gone (moved to another disk, say): the OS alone would say "File exists".
    fs::create_directory_symlink(root / "moved away", root / "link");
    // The expected reason names the missing target, so the player learns which folder is gone.
    const std::string nowhere = "a symbolic link to '" + (root / "moved away").string() + "', which does not exist";
    struct Case {
        fs::path dir;
        std::string says;
    };
    // The four cases are a file in the folder's place, a path below a file, a dangling link, and a
    // path below a dangling link. In the last one the message must name the link itself as well,
    // since it is not the final part of the path.
    for (const Case& c : {Case{root / "file", "Not a directory"}, Case{root / "file" / "data", "Not a directory"},
                          Case{root / "link", nowhere}, Case{root / "link" / "aerowake", "'" + (root / "link").string() + "', " + nowhere}}) {
        SCOPED_TRACE(c.dir);
        eng::Storage s(c.dir);
        eng::LogCapture log;
        const eng::Storage::DirectoryCheck check = s.open();
        EXPECT_EQ(check.access, eng::Storage::Access::Unwritable);
        EXPECT_NE(check.reason.find(c.dir.string()), std::string::npos) << check.reason;
        EXPECT_NE(check.reason.find(c.says), std::string::npos) << check.reason;
        EXPECT_FALSE(s.writeText("save", "x"));
        EXPECT_FALSE(s.writeTextLater("save", "x"));
        // Opening and two refused writes together give one line, so a game that saves often does
        // not fill its log.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    }
}

TEST(Storage, KeepingAsideNeverReplacesAnEarlierCopy) {
    eng::Storage s(freshDir("aside"));
    // Each round moves the save away, so the next write makes it anew. The first copy takes the
    // plain name and later ones the next free number: .1, then .2.
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(s.writeText("save", text));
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
    // A parent path, an absolute path, a subfolder, the parent itself and an empty name: a name
    // must be a single plain file name.
    for (const char* bad : {"../escape", "/etc/passwd", "a/b", "..", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(s.writeText(bad, "x"));
        EXPECT_FALSE(s.readText(bad));
    }
    // Where "../escape" would have landed had it been joined to the folder unchecked.
    EXPECT_FALSE(fs::exists(s.directory().parent_path() / "escape"));
    // The refused writes need not have made the folder, and ofstream does not make one.
    fs::create_directories(s.directory());
    // One byte over the limit, written past the store so that only its reading is tested.
    std::ofstream(s.directory() / "huge") << std::string(eng::Storage::kMaxFileBytes + 1, 'x');
    EXPECT_FALSE(s.readText("huge"));
}

// A file can hold more than its size says (it grows while it is read; a file of /proc says
// 0): the read stops one byte past the limit, whatever the size said.
TEST(Storage, ReadsNoMoreThanTheLimitOfAFileThatHoldsMoreThanItsSizeSays) {
    if (!fs::exists("/proc/self/smaps")) GTEST_SKIP() << "no /proc/self/smaps here";
    // Each mapping adds a paragraph to this process's smaps; alternate rights keep them apart.
    std::vector<void*> maps;
    // Linux joins neighbouring anonymous mappings with equal rights into one entry. Odd ones are
    // read-only and even ones writable, so neighbours differ and each keeps its own paragraph.
    for (int i = 0; i < 14000; ++i) {
        void* m = ::mmap(nullptr, 4096, i % 2 ? PROT_READ : PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A refused mapping is skipped; whether enough were made is judged below by the size of
        // the text.
        if (m != MAP_FAILED) maps.push_back(m);
    }
    eng::Storage s(freshDir("grows"));
    fs::create_directories(s.directory());
    fs::create_symlink("/proc/self/smaps", s.directory() / "grows");
    // These two checks prove the setup: the size says 0, while reading to the end gives more than
    // the limit. A check of the size alone would let this file through.
    ASSERT_EQ(fs::file_size(s.directory() / "grows"), 0u);
    ASSERT_GT(testdirs::readText(s.directory() / "grows").size(), eng::Storage::kMaxFileBytes) << "too few mappings to pass the limit";
    eng::LogCapture log;
    EXPECT_FALSE(s.readText("grows"));
    EXPECT_TRUE(log.contains("larger than the limit")) << log.text();
    // Given back because the kernel limits the number of mappings per process, and later tests run
    // in the same one.
    for (void* m : maps) ::munmap(m, 4096);
}

// A save the player made a link (into a synced folder, say) stays a link, and what it
// points at is what is written, however the link is made.
TEST(Storage, AFileThatIsASymbolicLinkIsWrittenWhereItPoints) {
    const fs::path root = freshDir("links");
    const fs::path dir = root / "data", elsewhere = root / "synced";
    fs::create_directories(dir);
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "real") << "old";
    struct Case {
        const char* what;
        // A relative target is resolved from the folder that holds the link, so "../synced/real"
        // leads from data to synced/real.
        fs::path linkTo;  // from dir / "save"
        fs::path lands;
    };
    const Case cases[] = {
        {"relative", "../synced/real", elsewhere / "real"},
        {"absolute", elsewhere / "real", elsewhere / "real"},
        {"to a link", "chain", elsewhere / "real"},
        {"to a file not made yet", elsewhere / "new", elsewhere / "new"},
    };
    // Gives the "to a link" case two hops: save points to chain, and chain to the real file.
    fs::create_symlink(elsewhere / "real", dir / "chain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link and not its target, so "real" still holds the previous case's text. The
        // case's name in each new text keeps that old text from passing.
        fs::remove(dir / "save");
        fs::create_symlink(c.linkTo, dir / "save");
        eng::Storage s(dir);
        ASSERT_TRUE(s.writeText("save", std::string("now ") + c.what));
        // Reads the target by its own path, so a store that replaced the link with a plain file
        // would be caught.
        EXPECT_EQ(testdirs::readText(c.lands), std::string("now ") + c.what);
        ASSERT_TRUE(s.writeTextLater("save", std::string("later ") + c.what));
        s.flush();
        EXPECT_EQ(testdirs::readText(c.lands), std::string("later ") + c.what);
        EXPECT_TRUE(fs::is_symlink(dir / "save"));
        EXPECT_EQ(*s.readText("save"), std::string("later ") + c.what);
    }
    EXPECT_EQ(filesIn(elsewhere), (std::set<std::string>{"new", "real"})) << "no temporary is left beside the target";

    fs::remove(dir / "save");
    // The target is relative to the link's folder, so the link points at itself.
    fs::create_symlink("save", dir / "save");  // a loop
    eng::Storage s(dir);
    eng::LogCapture log;
    EXPECT_FALSE(s.writeText("save", "x"));
    EXPECT_TRUE(log.contains("'" + (dir / "save").string() + "' is a loop of symbolic links")) << log.text();
    // A refused write must not clear the loop by putting a file in its place.
    EXPECT_TRUE(fs::is_symlink(dir / "save"));
}

// Deleting ".lock", or the folder, lets a second game lock a new file there. The first
// then stops writing, at once and with the reason, and the folder is the second's alone.
TEST(Storage, AWriteFirstChecksTheLockIsStillTheFileInTheFolder) {
    struct Case {
        const char* what;
        // What happens to the folder while the first store still holds its lock.
        std::function<void(const fs::path&)> change;
    };
    const Case cases[] = {
        {"the lock file deleted", [](const fs::path& d) { fs::remove(d / ".lock"); }},
        {"the folder deleted", [](const fs::path& d) { fs::remove_all(d); }},
        {"the folder replaced", [](const fs::path& d) {
             // The locked file lives on under the ".old" name, so the first store's lock is still
             // held, but on a file that is no longer at the path.
             fs::rename(d, d.string() + ".old");
             fs::create_directories(d);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = freshDir("lock_changed");
        eng::Storage first(dir);
        ASSERT_TRUE(first.writeText("save", "first's"));
        ASSERT_TRUE(first.writeTextLater("prefs.json", "first's"));
        // Both files must be on disk before the change, or the writer could still be working on
        // them while the folder goes.
        first.flush();
        c.change(dir);
        eng::Storage second(dir);
        // The second store gets a lock because the file at the path is a new one; the first
        // store's lock is on the old file.
        ASSERT_EQ(second.open().access, eng::Storage::Access::Ready);
        ASSERT_TRUE(second.writeText("save", "second's"));

        eng::LogCapture log;
        first.writeTextLater("save", "first's, later");  // the frame thread only queues
        // The writer finds the changed lock while it handles the queued text, so the state is only
        // certain after the flush.
        first.flush();
        EXPECT_EQ(first.access(), eng::Storage::Access::Lost);
        // Opening again does not take the folder back from the second store.
        EXPECT_EQ(first.open().access, eng::Storage::Access::Lost);
        EXPECT_TRUE(log.contains("'" + (dir / ".lock").string() + "' is")) << log.text();
        EXPECT_TRUE(log.contains("progress is not saved")) << log.text();
        EXPECT_FALSE(first.writeText("prefs.json", "first's, now"));
        EXPECT_FALSE(first.moveAside("save", "save.unreadable"));
        EXPECT_FALSE(first.remove("save"));
        EXPECT_EQ(*second.readText("save"), "second's");
        // With just the lock file deleted, prefs.json still holds the first store's earlier text;
        // in the other two cases the new folder has none. So the check rules out the refused text
        // alone.
        EXPECT_NE(testdirs::readText(dir / "prefs.json"), "first's, now");
        EXPECT_FALSE(fs::exists(dir / "save.unreadable"));
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << "said once: " << log.text();
    }
}

// A folder moved away and back holds the locked file again: what was stopped meanwhile
// (the newest text of each name) is written by the next write, or at the store's end.
TEST(Storage, WhatTheLockCheckStoppedIsWrittenOnceTheLockedFileIsBack) {
    const fs::path dir = freshDir("lock_back"), away = dir.string() + ".away";
    {
        eng::Storage s(dir);
        ASSERT_TRUE(s.writeText("save", "0"));
        // The lock file moves along with its folder and stays locked, so this store is still the
        // holder once the folder returns.
        fs::rename(dir, away);
        // Both are stopped, and the newer replaces the older: "2" is what lands later, never "1".
        for (const char* text : {"1", "2"}) ASSERT_TRUE(s.writeTextLater("save", text));
        ASSERT_TRUE(s.writeTextLater("prefs.json", "a"));
        s.flush();
        EXPECT_EQ(s.access(), eng::Storage::Access::Lost);
        // The stopped writer must not make a new folder at the path, which would also be in the
        // way of the rename back.
        EXPECT_FALSE(fs::exists(dir));
        fs::rename(away, dir);
        eng::LogCapture log;
        // A write to another name is enough to bring back the stopped texts of "save" and
        // "prefs.json".
        ASSERT_TRUE(s.writeTextLater("other", "b"));
        s.flush();
        EXPECT_EQ(s.access(), eng::Storage::Access::Ready);
        EXPECT_TRUE(log.contains("saving resumes")) << log.text();
        EXPECT_EQ(*s.readText("save"), "2");
        EXPECT_EQ(*s.readText("prefs.json"), "a");
        EXPECT_EQ(*s.readText("other"), "b");

        // The second round has no write after the folder returns, so the store's end is left to
        // write "3".
        fs::rename(dir, away);
        ASSERT_TRUE(s.writeTextLater("save", "3"));
        s.flush();
        fs::rename(away, dir);
    }
    // Read past the store, after its end, since a new store is not needed to see what was left on
    // disk.
    EXPECT_EQ(testdirs::readText(dir / "save"), "3");
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"other", "prefs.json", "save"}));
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
    // Read through a new object while the one that deleted the key is still alive, so the change
    // must reach the store without waiting for that object's end.
    EXPECT_FALSE(eng::Preferences(s).hasKey("AOUDIO_STOP"));

    ASSERT_TRUE(s.writeText("prefs.json", "{not json"));
    eng::LogCapture log;
    eng::Preferences broken(s);
    EXPECT_FALSE(broken.hasKey("PP_NUMBER"));
    EXPECT_TRUE(log.contains("prefs.json"));
}

// One bad value, or a file that cannot be read at all, never costs the player's other
// settings: every key that can be read is kept, and the file as it was is kept aside
// before the first change rewrites it (each under a name of its own).
TEST(Preferences, AFileThatCannotBeReadWholeKeepsWhatItCanAndIsKeptAside) {
    const std::string good = R"("PLATFORM_PLAYER_NAME": "Ada", "PLATFORM_CLOUD_DIR": "/home/ada/Sync")";
    // The bad entry comes last among the integers, after a good one, so a reader that gives up on
    // the whole group would lose MUSIC_VOLUME too.
    auto file = [&](const std::string& ints) { return R"({"strings": {)" + good + R"(}, "ints": {"MUSIC_VOLUME": 40, )" + ints + "}}"; };
    struct Case {
        const char* what;
        std::string text;
        bool keepsTheRest;
    };
    // 4294967296 is 2 to the 32nd and cut to 32 bits gives 0; -2147483649 is one below the
    // smallest int. The torn text ends after 60 characters, inside the name of the second string
    // key, so not even the complete first pair is kept.
    const Case cases[] = {
        {"a number beyond a double", file(R"("EFFECTS_VOLUME": 1e999)"), true},
        {"NaN", file(R"("EFFECTS_VOLUME": NaN)"), true},
        {"-Infinity", file(R"("EFFECTS_VOLUME": -Infinity)"), true},
        {"text for an integer", file(R"("EFFECTS_VOLUME": "loud")"), true},
        {"an integer that wraps to 0", file(R"("PLATFORM_NETWORK": 4294967296)"), true},
        {"an integer below int", file(R"("PLATFORM_NETWORK": -2147483649)"), true},
        {"a fraction", file(R"("PLATFORM_NETWORK": 0.5)"), true},
        {"a top-level array", "[" + file("\"X\": 1") + "]", false},
        {"nesting over 64", R"({"strings": {)" + good + R"(}, "deep": )" + std::string(70, '[') + std::string(70, ']') + "}", false},
        {"over 8 MB", R"({"strings": {)" + good + R"(}, "pad": ")" + std::string(eng::Storage::kMaxFileBytes, ' ') + "\"}", false},
        {"torn", file("").substr(0, 60), false},
    };
    eng::Storage s(freshDir("prefs_bad"));
    // Counts the copies kept aside so far, as all cases share one store. The first is
    // "prefs.json.unreadable", the second ends in ".1", and the eleventh in ".10".
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text over 8 MB is written without complaint; the limit applies when it is read.
        ASSERT_TRUE(s.writeText("prefs.json", c.text));
        eng::LogCapture log;
        eng::Preferences p(s);
        EXPECT_TRUE(log.contains("prefs.json")) << log.text();
        EXPECT_EQ(p.getString("PLATFORM_PLAYER_NAME"), c.keepsTheRest ? "Ada" : "");
        EXPECT_EQ(p.getString("PLATFORM_CLOUD_DIR"), c.keepsTheRest ? "/home/ada/Sync" : "");
        EXPECT_EQ(p.getInt("MUSIC_VOLUME", -1), c.keepsTheRest ? 40 : -1);
        EXPECT_EQ(p.getInt("EFFECTS_VOLUME", -1), -1);
        // The fallback is 1 so that a value wrongly turned into 0, as 4294967296 or 0.5 could be,
        // would show.
        EXPECT_EQ(p.getInt("PLATFORM_NETWORK", 1), 1) << "the default stands for a value that is not one";

        // Loading alone moves nothing; this first change is what rewrites the file, and the
        // unreadable one must be put aside before that.
        p.setInt("DESKTOP_FULL_SCREEN", 1);
        s.flush();
        const std::string aside = "prefs.json.unreadable" + (kept ? "." + std::to_string(kept) : "");
        ++kept;
        // The copy over the limit cannot be read back through the store, so for that case its
        // existence, checked next, has to do.
        EXPECT_EQ(s.readText(aside), c.text.size() <= eng::Storage::kMaxFileBytes ? std::optional(c.text) : std::nullopt);
        EXPECT_TRUE(s.exists(aside));
        eng::Preferences again(s);
        EXPECT_EQ(again.getInt("DESKTOP_FULL_SCREEN"), 1);
        EXPECT_EQ(again.getString("PLATFORM_PLAYER_NAME"), c.keepsTheRest ? "Ada" : "");
        again.setInt("DESKTOP_FULL_SCREEN", 0);  // a file read whole is rewritten with nothing kept aside
        s.flush();
        // The counter has already moved on, so this is the next free name: after the first case it
        // is ".1", which must not exist yet.
        EXPECT_FALSE(s.exists("prefs.json.unreadable." + std::to_string(kept)));
    }
    // The edges of an integer are values.
    ASSERT_TRUE(s.writeText("prefs.json", R"({"ints": {"LOW": -2147483648, "HIGH": 2147483647}})"));
    eng::LogCapture log;
    eng::Preferences edges(s);
    EXPECT_EQ(edges.getInt("LOW"), std::numeric_limits<int>::min());
    EXPECT_EQ(edges.getInt("HIGH"), std::numeric_limits<int>::max());
    EXPECT_EQ(log.text(), "");
}

// Numbers and true/false keep their own kind: a value of another kind costs only its key,
// and a key set as one kind stops being the other.
TEST(Preferences, NumbersAndSwitchesReadBackAndABadOneCostsOnlyItsKey) {
    eng::Storage s(freshDir("prefs_kinds"));
    // Each group mixes good and bad values. "whole" is written as an integer and still counts as a
    // number.
    ASSERT_TRUE(s.writeText("prefs.json", R"({"strings": {"palette": "colour_safe"},
        "numbers": {"music_volume": 0.25, "whole": 1, "effects_volume": "loud", "nan": NaN, "huge": 1e999},
        "bools": {"screen_shake": false, "reduced_flashes": 1, "none": null}})"));
    {
        eng::LogCapture log;
        eng::Preferences p(s);
        EXPECT_DOUBLE_EQ(p.getNumber("music_volume", -1), 0.25);
        EXPECT_DOUBLE_EQ(p.getNumber("whole", -1), 1.0);
        for (const char* bad : {"effects_volume", "nan", "huge"}) {
            EXPECT_DOUBLE_EQ(p.getNumber(bad, -1), -1) << bad;
            EXPECT_TRUE(log.contains(bad)) << bad;
        }
        EXPECT_FALSE(p.getBool("screen_shake", true));
        EXPECT_TRUE(p.getBool("reduced_flashes", true)) << "1 is not true: the fallback stands";
        // With true as the fallback, the value alone cannot tell a refused 1 from an accepted one;
        // the log line does.
        EXPECT_TRUE(log.contains("reduced_flashes"));
        EXPECT_EQ(p.getString("palette"), "colour_safe");
        p.setNumber("effects_volume", 0.5);
        p.setNumber("music_volume", std::numeric_limits<double>::quiet_NaN());  // refused, the old value stays
        p.setBool("reduced_flashes", true);
        p.setInt("whole", 3);  // now an integer, no longer a number
    }
    s.flush();
    // The loaded file had bad values, so the first change above put it aside before rewriting.
    EXPECT_TRUE(s.exists("prefs.json.unreadable"));
    eng::LogCapture log;
    eng::Preferences again(s);
    EXPECT_EQ(log.text(), "") << "what was written reads back whole";
    EXPECT_DOUBLE_EQ(again.getNumber("music_volume", -1), 0.25);
    EXPECT_DOUBLE_EQ(again.getNumber("effects_volume", -1), 0.5);
    // The key now belongs to the integers, so asking for a number gives the fallback and not 3.
    EXPECT_DOUBLE_EQ(again.getNumber("whole", -1), -1);
    EXPECT_EQ(again.getInt("whole"), 3);
    EXPECT_TRUE(again.getBool("reduced_flashes"));
    EXPECT_FALSE(again.getBool("screen_shake", true));
    again.deleteKey("screen_shake");
    EXPECT_FALSE(eng::Preferences(s).hasKey("screen_shake"));
}

TEST(ScriptedInput, ReadsTheTimelineAndRejectsMalformedEvents) {
    std::string error;
    auto ok = eng::ScriptedInput::fromJson(
        R"([{"frame": 2, "pointer": "down", "x": 10, "y": 20}, {"frame": 4, "key": "Space"}])", &error);
    ASSERT_TRUE(ok) << error;
    eng::Input input;
    std::vector<eng::InputEvent> ev;
    for (std::uint64_t f = 1; f <= 5; ++f) {
        // Emptied each time so that an earlier frame's events are not fed to the input again.
        ev.clear();
        ok->poll(f, ev);
        input.beginFrame(ev);
        // Pressed lasts for the one frame of its event, while held stays on through frames 3 to 5,
        // which bring no release.
        EXPECT_EQ(input.pointerPressed(), f == 2) << f;
        EXPECT_EQ(input.pointerHeld(), f >= 2) << f;
        EXPECT_EQ(input.keyPressed(eng::Key::Space), f == 4) << f;
    }
    EXPECT_EQ(input.pointerPosition(), eng::Vec2(10, 20));
    // Each text breaks one rule: not an array, no frame, an unknown pointer action, no position, a
    // negative frame, an unknown key. The last two hold coordinates that are finite as doubles but
    // past the largest float, about 3.4e38.
    for (const char* bad : {"{}", "[{\"pointer\":\"down\",\"x\":1,\"y\":1}]", "[{\"frame\":1,\"pointer\":\"drag\",\"x\":1,\"y\":1}]",
                            "[{\"frame\":1,\"pointer\":\"down\"}]", "[{\"frame\":-1,\"key\":\"Space\"}]", "[{\"frame\":1,\"key\":\"F13\"}]",
                            "[{\"frame\":1,\"pointer\":\"down\",\"x\":1e300,\"y\":1}]", "[{\"frame\":1,\"pointer\":\"move\",\"x\":1,\"y\":-1e39}]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::ScriptedInput::fromJson(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PointerInput, ATapWithinOneFrameIsPressHeldAndReleased) {
    eng::Input input;
    using K = eng::InputEvent::Kind;
    // Both events arrive in one frame. Held must still be true, though the pointer is already up
    // at its end, or game code that looks only at held would miss a quick tap.
    input.beginFrame({{K::PointerDown, {1, 1}}, {K::PointerUp, {1, 1}}});
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleased());
    // A frame without events ends both states.
    input.beginFrame({});
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FALSE(input.pointerReleased());
}

TEST(Formatting, N0GroupsThousandsAndRounds) {
    // -0.2 rounds to zero and must lose its minus sign. 1e20 is exact as a double but too large
    // for a 64-bit integer, so the digits cannot be made by way of one.
    const std::pair<double, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {12345.6, "12,346"},
                                                   {-1234567, "-1,234,567"}, {-0.2, "0"},
                                                   {1e20, "100,000,000,000,000,000,000"}, {-1e20, "-100,000,000,000,000,000,000"}};
    for (auto [v, s] : cases) EXPECT_EQ(eng::formatN0(v), s) << v;
}
