// The desktop's faults, through the executable: a display that cannot be
// opened, a machine without a sound card, a second start with the same data.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "tests/temp_dir.h"

#ifdef SKY_HAS_PLATFORM_TESTS

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code = -1;
    std::string err;
};

// The game with `env` set after every display and driver variable is cleared, stopped after 60 s at most (a game
// that never ends fails with 124 rather than hanging the suite); its data in a fresh folder unless given.
GameRun game(const std::string& name, const std::string& env, const std::string& args, fs::path data = {}) {
    const fs::path dir = testdirs::fresh("desktop_" + name);
    if (data.empty()) data = dir / "data";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0 " +
                            env + " timeout 60 " + SKY_APP + " --data-dir " + data.string() + " " + args +
                            " > /dev/null 2> " + (dir / "err").string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testdirs::readText(dir / "err")};
}

int linesWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

// An X display number nobody serves here.
std::string deadDisplay() {
    for (int n = 77;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

TEST(Desktop, ADisplayThatCannotBeOpenedEndsTheGameWithExitOneAndSaysWhich) {
    const std::string x = deadDisplay();
    struct Case {
        const char* what;
        std::string env, args, says;
    };
    const Case cases[] = {
        {"a stale X display", "DISPLAY=" + x, "", "the display DISPLAY=" + x + " cannot be opened"},
        {"a bogus Wayland display", "XDG_RUNTIME_DIR=" + testdirs::kept("").string() + " WAYLAND_DISPLAY=no-such-wayland", "",
         "the display WAYLAND_DISPLAY=no-such-wayland cannot be opened"},
        {"both", "DISPLAY=" + x + " WAYLAND_DISPLAY=no-such-wayland", "", "DISPLAY=" + x + " or WAYLAND_DISPLAY=no-such-wayland"},
        {"a screenshot", "DISPLAY=" + x, "--screenshot " + (testdirs::kept("stale.png")).string(), "no screenshot: the display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun r = game("stale", c.env, "--scene A_STAGE_1 " + c.args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(linesWith(r.err, c.says), 1) << r.err;
        EXPECT_EQ(linesWith(r.err, "unset DISPLAY and WAYLAND_DISPLAY to run it headless"), 1) << r.err;
        EXPECT_EQ(r.err.find("video driver offscreen"), std::string::npos) << "no invisible window: " << r.err;
    }
    // No display variable at all stays the headless run.
    const GameRun headless = game("no_display", "", "--scene A_STAGE_1 --frames 5");
    EXPECT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(linesWith(headless.err, "no display"), 1) << headless.err;
}

TEST(Desktop, WithoutASoundCardTheGameSaysSoOnOneLine) {
    // ALSA asked for a device no machine has: the library's own complaints are what a machine without a card prints.
    const GameRun r = game("no_card", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=no_such_card", "--scene A_STAGE_1 --frames 5");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(linesWith(r.err, "ALSA lib"), 0) << r.err;
    EXPECT_EQ(linesWith(r.err, "audio:"), 1) << r.err;
    EXPECT_EQ(linesWith(r.err, "audio: no sound"), 1) << r.err;
}

// A game started in the background, stopped (as the desktop would close it) when the test ends.
class RunningGame {
public:
    RunningGame(const fs::path& data, const std::string& env, const std::string& args) : log_(data.parent_path() / "first.log") {
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + env + " " +
                                SKY_APP + " --data-dir " + data.string() + " " + args + " > /dev/null 2> " + log_.string() +
                                " & echo $!";
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%d", &pid_) != 1) pid_ = -1;
            ::pclose(p);
        }
    }
    ~RunningGame() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 200 && ::kill(pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(pid_, SIGKILL);
    }
    // Waits up to 30 s for the log to hold `part`.
    bool logs(const std::string& part) const {
        for (int i = 0; i < 600; ++i) {
            if (log().find(part) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string log() const { return testdirs::readText(log_); }

private:
    fs::path log_;
    int pid_ = -1;
};

TEST(Desktop, ASecondStartWithTheSameDataBringsTheFirstWindowToTheFrontAndOpensNone) {
    const fs::path data = testdirs::fresh("desktop_second") / "data";
    RunningGame first(data, "SDL_VIDEODRIVER=offscreen", "--frames 100000000");
    ASSERT_TRUE(first.logs("scene 'LOGO' loaded")) << first.log();

    const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 60 " +
                            std::string(SKY_APP) + " --data-dir " + data.string() + " --frames 30 2>&1";
    std::string second;
    int status = -1;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) second += buf;
        status = ::pclose(p);
    }
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 5) << second;
    EXPECT_NE(second.find("already running with the data in '" + data.string() + "': its window was asked to come to the front"),
              std::string::npos) << second;
    EXPECT_EQ(second.find("window:"), std::string::npos) << "the second start opens no window: " << second;
    EXPECT_TRUE(first.logs("this window was brought to the front")) << first.log();
}

TEST(Desktop, ASecondStartBesideAGameWithoutAWindowEndsWithTheReason) {
    const fs::path data = testdirs::fresh("desktop_second_headless") / "data";
    RunningGame first(data, "", "--headless --frames 100000000");
    ASSERT_TRUE(first.logs("scene 'LOGO' loaded")) << first.log();
    const GameRun r = game("second_beside_headless", "SDL_VIDEODRIVER=offscreen", "--frames 30", data);
    EXPECT_EQ(r.code, 5) << r.err;
    EXPECT_EQ(linesWith(r.err, "so this copy would not save and ends"), 1) << r.err;
}

}  // namespace

#endif
