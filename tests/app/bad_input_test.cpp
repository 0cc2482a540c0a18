// The executable meets a broken machine: a full disk, a scene that names a
// template nobody has or holds a state past the end of its enum, a font file
// that will not open, a sound device that will not start. Each time it logs
// what went wrong, keeps playing on what it has, and the save already on disk
// is untouched.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/player_data.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code = -1;
    std::string log;  // stdout and stderr together
};

struct Child {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    rlim_t fileSizeLimit = RLIM_INFINITY;  // bytes any one file may grow to: writes beyond fail with EFBIG
};

// Runs the game in a child process; its output comes through a pipe, which no file-size limit touches.
GameRun runGame(const Child& c) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        for (auto& [k, v] : c.env) ::setenv(k.c_str(), v.c_str(), 1);
        if (c.fileSizeLimit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the process
            const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(SKY_APP)};
        for (auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(SKY_APP, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    GameRun r;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) r.log.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A data directory holding a played save.
fs::path dataDirWithSave(const std::string& name, std::string* saved) {
    const fs::path dir = testdirs::fresh(name);
    data::PlayerData rec = data::initialRecord();
    rec.coin = 1234;
    rec.PP_NUMBER = 1;  // as every save after a first flight holds
    rec.MINI_PP_NUMBER = 1;
    rec.FINAL_NUM = 1;
    rec.ST_CLEAR_1_NUMBER[1] = 1;
    rec.STAR_TOTAL = 1;
    *saved = data::recordToJson(rec);
    write(dir / "save", *saved);
    return dir;
}

}  // namespace

TEST(BadMachine, AFullDiskFailsTheSaveLoudlyAndTheStageStillEnds) {
    std::string saved;
    const fs::path dir = dataDirWithSave("bad_full_disk", &saved);
    Child c;
    c.args = {"--headless", "--autoplay", "--scene", "A_STAGE_1", "--frames", "12000", "--until", "MISSION_CLEAR_IMG",
              "--data-dir", dir.string()};
    c.fileSizeLimit = 64;  // smaller than any save
    const GameRun r = runGame(c);
    EXPECT_EQ(r.code, 0) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);  // the clear panel was reached
    EXPECT_NE(r.log.find("the old file is untouched"), std::string::npos) << r.log.substr(0, 3000);
    EXPECT_EQ(testdirs::readText(dir / "save"), saved);
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(BadMachine, ABrokenSceneIsRefusedAndTheGameStaysWhereItIs) {
    struct Bad {
        const char* scene;
        const char* text;
        std::string expect;
    };
    const fs::path root = testdirs::fresh("bad_scene_assets");
    const Bad bads[] = {
        {"BROKEN", R"({"objects": [{"template": "NO_SUCH_TEMPLATE", "name": "X"}]})", "template 'NO_SUCH_TEMPLATE' not found"},
        // The walker boss indexes its course with this state: 13 is one past its last.
        {"BAD_STATE", R"({"objects": [
            {"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "BOSS", "components": [{"type": "BOSS_23", "BS23": 13}]}]})",
         (root / "scenes/BAD_STATE.json").string() + ": object 'BOSS': BOSS_23.BS23: 13 is out of range; allowed values are 0 to 12"},
    };
    std::string saved;
    const fs::path dir = dataDirWithSave("bad_scene_data", &saved);
    for (const Bad& bad : bads) {
        write(root / "scenes" / (std::string(bad.scene) + ".json"), bad.text);
        // After two seconds and a tenth the ending asks for the scene that cannot be built.
        write(root / "scenes/HOLDING.json", std::string(R"({"objects": [
            {"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "ENDER", "components": [{"type": "ENDING", "Stage_Scene": ")") + bad.scene +
                                                R"(", "SCENE": true, "TIME": 0.1}]}]})");
        for (const std::string scene : {bad.scene, "HOLDING"}) {
            SCOPED_TRACE(scene);
            Child c;
            c.args = {"--headless", "--assets", root.string(), "--scene", scene, "--frames", "300", "--data-dir", dir.string()};
            const GameRun r = runGame(c);
            EXPECT_NE(r.log.find(bad.expect), std::string::npos) << r.log;
            if (scene == bad.scene) {
                EXPECT_EQ(r.code, 2) << r.log;  // nothing to start in: a clear refusal
            } else {
                EXPECT_EQ(r.code, 0) << r.log;
                EXPECT_NE(r.log.find("headless: scene HOLDING, 300 frames"), std::string::npos) << r.log;
            }
            EXPECT_EQ(testdirs::readText(dir / "save"), saved);
        }
    }
}

#ifdef SKY_HAS_PLATFORM_TESTS
TEST(BadMachine, AFontThatWillNotOpenAndASoundDeviceThatWillNotStartLeaveTheGameRunning) {
    const fs::path root = testdirs::fresh("bad_font_assets");
    write(root / "fonts/game.ttf", "this is not a font");
    std::string saved;
    const fs::path dir = dataDirWithSave("bad_font_data", &saved);
    const std::vector<std::pair<std::string, std::string>> env = {
        {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "no_such_device"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    Child c;
    c.args = {"--scene", "A_STAGE_1", "--frames", "30", "--assets", root.string(), "--data-dir", dir.string()};
    c.env = env;
    const GameRun r = runGame(c);
    EXPECT_EQ(r.code, 0) << r.log;
    EXPECT_NE(r.log.find("audio: no sound"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("text: cannot open font"), std::string::npos) << r.log;
    EXPECT_EQ(testdirs::readText(dir / "save"), saved);
}
#endif
