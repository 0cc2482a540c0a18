// Replays through the executable, as a player shares and watches them: a play recorded by
// the game is watched headless to the same end, and a file that is not such a replay is
// refused with its reason while nothing in the data folder changes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "game/replay.h"
#include "game/version.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The two streams are kept apart because the stage's line and the watch result come on standard
// output, a refusal on standard error.
struct AppRun {
    int code = -1;
    std::string out, err;
};

// Output goes to `dir` and the game's own files to `data`. The logs must stay out of the data
// folder, or a snapshot of it would differ after every run.
AppRun runGame(const fs::path& dir, const fs::path& data, const std::string& args) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + std::string(SKY_APP) +
                            " --headless --data-dir " + data.string() + " " + args + " > " + (dir / "out").string() + " 2> " +
                            (dir / "err").string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testdirs::readText(dir / "out"), testdirs::readText(dir / "err")};
}

// From the first match up to the end of its line, or to the end of the text if no newline follows,
// as substr cuts an oversized count. Empty when `start` is not found.
std::string lineWith(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// Every file under a folder with its bytes (links by their target).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        // The link test comes first because is_regular_file follows links and would read the
        // target. Folders are entered as "/", so even a new empty one shows up as a change.
        files[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : e.is_regular_file() ? testdirs::readText(e.path()) : "/";
    }
    return files;
}

// The error code keeps a missing folder from throwing: it gives an empty list, which is what the
// check on the watcher relies on.
std::vector<fs::path> replaysIn(const fs::path& data) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(data / "replays", ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    return out;
}

}  // namespace

TEST(ReplayCommandLine, APlayRecordedByTheGameIsWatchedHeadlessToTheSameEnd) {
    // 6000 frames of 0.05 s give the first two plays up to 300 s to finish the stage; 900 frames
    // stop the third one after 45 s.
    struct Case {
        const char* name;
        const char* args;
        const char* end;  // as the stage's line says it
    } cases[] = {{"autopilot", "--scene A_STAGE_1 --autoplay --frames 6000 --dt 0.05", "cleared"},
                 {"nobody", "--scene A_STAGE_1 --frames 6000 --dt 0.05", "lost"},
                 // the game ended in the middle of the stage: kept as "left", with the score so far
                 {"cut_off", "--scene A_STAGE_1 --autoplay --frames 900 --dt 0.05", "still going"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = testdirs::fresh(std::string("replay_cli_") + c.name);
        const AppRun play = runGame(dir, dir / "played", c.args);
        ASSERT_EQ(play.code, 0) << play.err;
        const std::string stageLine = lineWith(play.out, "stage A_STAGE_1 ");
        // Makes sure that the play ended as the case intends before its replay is judged, for
        // example with " cleared at " in the line.
        ASSERT_NE(stageLine.find(std::string(" ") + c.end + " at "), std::string::npos) << play.out;
        const std::vector<fs::path> kept = replaysIn(dir / "played");
        ASSERT_EQ(kept.size(), 1u) << "one play, one replay";
        std::string error;
        const std::optional<game::Replay> replay = game::readReplayFile(kept[0], &error);
        ASSERT_TRUE(replay) << error;

        // Watched with the player's save in place: the run ends the same, the save stays as it was.
        fs::create_directories(dir / "watcher");
        // The watcher gets the save as the play left it, in a folder of its own, so the replays
        // counted there later cannot be the player's.
        fs::copy_file(dir / "played" / "save", dir / "watcher" / "save");
        const std::string save = testdirs::readText(dir / "watcher" / "save");
        const AppRun watch = runGame(dir, dir / "watcher", "--replay " + kept[0].string());
        EXPECT_EQ(watch.code, 0) << watch.out << watch.err;
        // A finished stage's line stops at its end: the same time, score and energy.
        if (replay->result.end != game::ReplayResult::End::Left)
            EXPECT_EQ(lineWith(watch.out, "stage A_STAGE_1 "), stageLine);
        else
            EXPECT_GT(replay->result.score, 0) << "the autopilot had scored by then";
        // The game compares the watched result with the recorded one itself; this looks for its
        // verdict, which holds for the unfinished play too.
        EXPECT_NE(watch.out.find("watched " + game::describe(replay->result) + ": the same"), std::string::npos) << watch.out;
        EXPECT_EQ(testdirs::readText(dir / "watcher" / "save"), save) << "watching pays nothing";
        EXPECT_TRUE(replaysIn(dir / "watcher").empty()) << "a watch is not recorded";
    }
}

TEST(ReplayCommandLine, AFileThatIsNoReplayOfThisGameIsRefusedAndNothingChanges) {
    const fs::path dir = testdirs::fresh("replay_cli_refused");
    const fs::path data = dir / "data";
    fs::create_directories(data / "replays");
    std::ofstream(data / "save") << "{\"coin\":123}";
    std::ofstream(data / "prefs.json") << "{\"strings\":{},\"ints\":{}}";
    // The smallest replay needed here, built in memory. It is read back successfully first, so
    // each refusal below comes from the one thing changed in that case.
    game::Replay r;
    r.version = std::string(game::kGameVersion);
    r.stage.stage = "A_STAGE_1";
    r.frames = 2;
    r.frameTimes = {{2, 1.0f / 60}};
    r.screens = {{1, 584, 1200}};
    const std::string good = game::replayToJson(r);
    std::string error;
    ASSERT_TRUE(game::replayFromJson(good, &error)) << error;
    // The stream closes before the path is returned, so the text is complete when the game opens
    // it.
    auto file = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    // Only the version text is replaced, and the rest of the file stays valid.
    std::string other = good;
    other.replace(other.find(game::kGameVersion), game::kGameVersion.size(), "0.0.1");
    std::string huge = good;
    // The 10 characters of "frames":2, quotes included, are swapped for a huge count. The closing
    // quote in the search keeps it from matching a longer key such as frameTimes, and the search
    // depends on JSON written without spaces.
    huge.replace(huge.find("\"frames\":2"), 10, "\"frames\":99999999999");
    // The link points to a good replay, so it can only be refused for being a link.
    fs::create_symlink(file("target.json", good), dir / "link.json");
    struct Case {
        const char* what;
        fs::path path;
        const char* reason;
    } cases[] = {
        {"another version", file("other.json", other), "plays back only in the version that recorded it"},
        {"cut short", file("cut.json", good.substr(0, good.size() - 20)), "not a replay"},
        {"a huge count", file("huge.json", huge), "\"frames\" must be within"},
        {"a link", dir / "link.json", "symbolic link"},
        {"missing", dir / "missing.json", "cannot be read"},
    };
    // Taken once before all the runs, so a change made by any of them also shows in every later
    // comparison.
    const auto before = snapshot(data);
    for (const Case& c : cases) {
        const AppRun run = runGame(dir, data, "--replay " + c.path.string());
        // A refusal has its own exit code, 2, apart from the 0 of a watch that ended the same.
        EXPECT_EQ(run.code, 2) << c.what << "\n" << run.out << run.err;
        EXPECT_NE(run.err.find("refused: "), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(snapshot(data), before) << c.what << ": the data folder is as it was";
    }
}
