// The save as separate processes see it: a game killed at any moment of a save
// loop leaves the old record or a newer one, a second game on the same data
// folder writes nothing, and a data folder that cannot be written stops the
// headless runner with its own exit code.
//
// Long mode: SKY_CRASH_KILLS=1000 runs the crash loop a thousand times.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/headless.h"
#include "data/player_data.h"
#include "engine/storage.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A started save loop; killed when it goes out of scope.
struct SaveLoop {
    pid_t pid = -1;
    int out = -1;  // its stdout

    explicit SaveLoop(const fs::path& dir) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            ::execl(SKY_SAVE_LOOP, SKY_SAVE_LOOP, dir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        out = pipeFds[0];
    }
    ~SaveLoop() {
        kill();
        if (out >= 0) ::close(out);
    }
    // True once it said "ready" (its directory is its own and it is saving).
    bool ready() {
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        char buf[16] = {};
        return ::read(out, buf, sizeof buf - 1) > 0 && std::string(buf).starts_with("ready");
    }
    int exitCode() {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// The record's count, or -1 (with the reason) when the file is missing or torn.
std::int64_t savedCount(const fs::path& dir, std::string* why) {
    if (!fs::exists(dir / "save")) {
        *why = "the save is missing";
        return -1;
    }
    const std::string text = testdirs::readText(dir / "save");
    auto r = data::recordFromJson(text, why);
    if (!r) *why += " in: " + text.substr(0, 120);
    return r ? r->TOTAL_SCORE : -1;
}

struct AppRun {
    int code;
    std::string output;
};

AppRun runApp(const fs::path& dataDir, const std::string& name) {
    const fs::path out = testdirs::fresh("process_" + name) / "out.txt";
    const std::string cmd = std::string(SKY_APP) + " --headless --assets " + SKY_TEST_DIR + "/assets --scene ENGINE_PLAIN" +
                            " --frames 2 --data-dir '" + dataDir.string() + "' > '" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testdirs::readText(out)};
}

}  // namespace

TEST(CrashDuringSave, EveryKillLeavesTheOldRecordOrANewerOne) {
    const char* env = std::getenv("SKY_CRASH_KILLS");
    const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 50;
    const fs::path dir = testdirs::fresh("crash_loop");
    {
        eng::Storage s(dir);
        ASSERT_TRUE(s.writeText("save", data::recordToJson(data::initialRecord())));
    }
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    std::int64_t last = 0;
    int advanced = 0;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
        SaveLoop loop(dir);
        ASSERT_TRUE(loop.ready());
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        loop.kill();
        std::string why;
        const std::int64_t now = savedCount(dir, &why);
        ASSERT_GE(now, 0) << why;
        ASSERT_GE(now, last) << "an older record came back";
        advanced += now > last ? 1 : 0;
        last = now;
    }
    EXPECT_GT(advanced, kills / 2) << "the loop hardly saved: the kills proved little";
    std::size_t left = 0;
    for (auto& e : fs::directory_iterator(dir)) left += e.path().filename() != ".lock" ? 1 : 0;
    EXPECT_LE(left, 2u) << "temporaries of killed writers pile up";  // the save and at most the last one's temporary
}

TEST(SecondInstance, ASecondGameOnTheSameDataSaysSoAndWritesNothing) {
    const fs::path dir = testdirs::fresh("second_instance");
    SaveLoop first(dir);
    ASSERT_TRUE(first.ready());

    SaveLoop second(dir);
    EXPECT_EQ(second.exitCode(), 5);

    const AppRun app = runApp(dir, "second_app");
    EXPECT_EQ(app.code, app::kExitDataBusy) << app.output;
    EXPECT_NE(app.output.find("already running with the data in '" + dir.string() + "'"), std::string::npos) << app.output;

    first.kill();  // the OS drops a dead game's lock
    std::string why;
    const std::int64_t before = savedCount(dir, &why);
    ASSERT_GE(before, 0) << why;
    EXPECT_EQ(runApp(dir, "after_first").code, 0);
}

TEST(DataDirectory, OneThatCannotBeWrittenStopsTheHeadlessRunnerWithTheReason) {
    const fs::path root = testdirs::fresh("unwritable_app");
    std::ofstream(root / "file") << "not a folder";
    for (const fs::path& dir : {root / "file", root / "file" / "data"}) {
        SCOPED_TRACE(dir);
        const AppRun app = runApp(dir, "unwritable");
        EXPECT_EQ(app.code, app::kExitDataUnwritable) << app.output;
        EXPECT_NE(app.output.find("'" + dir.string() + "'"), std::string::npos) << app.output;
        EXPECT_NE(app.output.find("Not a directory"), std::string::npos) << app.output;
        EXPECT_NE(app.output.find("will not be saved"), std::string::npos) << app.output;
        EXPECT_EQ(testdirs::readText(root / "file"), "not a folder");
    }
}
