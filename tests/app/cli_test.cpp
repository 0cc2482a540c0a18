// What a new player meets on the command line, through the real executable:
// every failure says what happened and exits with its documented code.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Exit code and the two output streams of one run, kept apart so that a test can tell a result on
// stdout from a complaint on stderr. The code is -1 when the run did not end in a normal exit.
struct AppRun {
    int code = -1;
    std::string out, err;
};

// Runs the game with `args`, no display unless `env` names one, storage in a fresh directory.
AppRun app(const std::string& name, const std::string& args, const std::string& env = "") {
    const fs::path dir = testdirs::fresh("cli_" + name);
    // The -u options clear the variables first and `env` follows them, so a test can set one of
    // them again. The shell splits the whole string: `args` may carry several options, but a path
    // with a space in it would fall apart.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + env + " " +
                            SKY_APP + " --data-dir " + (dir / "data").string() + " " + args + " > " + (dir / "out").string() +
                            " 2> " + (dir / "err").string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testdirs::readText(dir / "out"), testdirs::readText(dir / "err")};
}

fs::path write(const std::string& name, const std::string& text) {
    const fs::path p = testdirs::kept("cli_" + name);
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // run is given the path.
    std::ofstream(p) << text;
    return p;
}

int lines(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    int n = 0;
    // Adds one per matching line, however often the text occurs in it.
    for (std::string line; std::getline(in, line);) n += line.find(containing) != std::string::npos;
    return n;
}

TEST(CommandLine, WithoutADisplayItSaysOnOneLineWhyItRunsHeadlessAndHowTheStageEnded) {
    const AppRun quiet = app("nodisplay", "--scene A_STAGE_1 --frames 30");
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(lines(quiet.err, "no display"), 1) << quiet.err;
    EXPECT_EQ(lines(quiet.err, "--autoplay"), 1) << "it says what to do";
    // No --dt is given, so 30 frames making 0.50 s fixes the default step at 1/60 s.
    EXPECT_NE(quiet.out.find("stage A_STAGE_1 still going at 0.50 s game time, score 0"), std::string::npos) << quiet.out;

    const AppRun told = app("told", "--scene A_STAGE_1 --headless --frames 30");
    EXPECT_EQ(told.err.find("no display"), std::string::npos) << "asked for headless, nothing to explain";

    // Nobody flies: the plane is lost; the autopilot clears the stage.
    const AppRun lost = app("lost", "--scene A_STAGE_1 --headless --frames 6000 --dt 0.05");
    EXPECT_NE(lost.out.find("stage A_STAGE_1 lost at "), std::string::npos) << lost.out;
    const AppRun cleared = app("cleared", "--scene A_STAGE_1 --headless --autoplay --frames 6000 --dt 0.05");
    EXPECT_NE(cleared.out.find("stage A_STAGE_1 cleared at "), std::string::npos) << cleared.out;
    // The newline ties the match to a whole score of 0 at the end of the line.
    EXPECT_EQ(cleared.out.find("score 0\n"), std::string::npos) << "a cleared run has a score";
}

TEST(CommandLine, BadInputSaysWhatIsWrongAndExitsTwo) {
    // The third line has three spaces, the nine characters of "pointer" with its quotes, a colon
    // and a space, which puts the stray brace at column 15.
    const fs::path broken = write("broken.json", "[\n  {\"frame\": 1,\n   \"pointer\": }\n]");
    // 8 << 20 is 8388608, so this file is a single byte over the limit.
    const fs::path huge = write("huge.json", std::string((8u << 20) + 1, ' '));
    struct Case {
        const char* what;
        std::string args, says;
    };
    // `--frames` can be tested without its value because app() puts `args` last: only redirections
    // follow, and the shell takes those away.
    const Case cases[] = {
        {"malformed JSON", "--headless --input " + broken.string(), "at line 3, column 15"},
        {"oversize input", "--headless --input " + huge.string(), "the limit is 8388608 bytes"},
        {"missing input", "--headless --input " + (broken.string() + ".nope"), "cannot read"},
        {"unknown scene", "--headless --scene NOPE", "the scenes are: A_STAGE_1, "},
        {"unknown flag", "--headles", "unknown option '--headles'"},
        {"a value missing", "--frames", "--frames needs a number"},
        {"no stage to stop after", "--headless --stages 0", "--stages needs a positive integer"},
        {"a window without a height", "--headless --window 584", "--window needs a size such as 584x1200"},
        {"a window too small", "--headless --window 8x1200", "16 to 16384 pixels a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AppRun r = app("bad", c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(CommandLine, HelpShowsTheDefaultDataDirectory) {
    const fs::path home = testdirs::fresh("cli_xdg");
    // app() passes --data-dir here too, yet the help must name the default folder under
    // XDG_DATA_HOME.
    const AppRun r = app("help", "--help", "XDG_DATA_HOME=" + home.string());
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find((home / "aerowake").string()), std::string::npos) << r.out;
}

TEST(CommandLine, AScreenshotWithoutADisplayIsDrawnOffscreenAndAFailedOneSaysSo) {
    const fs::path png = testdirs::kept("cli_shot.png");
    // A picture left by an earlier run would satisfy the exists check below.
    fs::remove(png);
    for (const char* mode : {"", "--headless "}) {
        SCOPED_TRACE(mode);
        // The GL driver keeps a few bytes to the end of the process that leak checks cannot place.
    const AppRun r = app("shot", std::string(mode) + "--frames 120 --screenshot " + png.string(), "ASAN_OPTIONS=detect_leaks=0");
        EXPECT_EQ(r.code, 0) << r.err;
        ASSERT_TRUE(fs::exists(png));
        std::ifstream in(png, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        // The signature's letters are bytes 1 to 3. A file too short leaves zeros in the buffer
        // and fails here.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
        EXPECT_NE(r.out.find("after 120 frames (the last 3 drawn)"), std::string::npos) << r.out;
        fs::remove(png);
    }
    // The folder does not exist, so writing fails after a valid command line: code 1, not the 2 of
    // bad input.
    const AppRun bad = app("shot_bad", "--screenshot " + (png.parent_path() / "no/such/dir/x.png").string(), "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("could not be written"), std::string::npos) << bad.err;
}

TEST(CommandLine, TheTestScriptRefusesAMistypedFlag) {
    // The script lies beside the test directory, hence the parent path. The flag below is misspelt
    // on purpose.
    const std::string script = fs::path(SKY_TEST_DIR).parent_path() / "test";
    const int status = std::system((script + " --santize > /dev/null 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}

}  // namespace

TEST(CommandLine, AScreenshotTakesTheWindowSizeAskedFor) {
    const fs::path png = testdirs::kept("cli_window.png");
    const AppRun r = app("window", "--scene LOBBY --frames 2 --window 380x1000 --screenshot " + png.string(),
                         "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.code, 0) << r.err;
    // The PNG header's width and height, big-endian at bytes 16..23.
    const std::string bytes = testdirs::readText(png);
    // Guards the reads below, which reach byte 23.
    ASSERT_GT(bytes.size(), 24u);
    // Each byte goes through unsigned char because a plain char may be signed: in 1000, stored as
    // 0, 0, 3, 232, the last byte would turn into -24 and spoil the upper bits. Read properly it
    // gives 3 * 256 + 232.
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be(16), 380u);
    EXPECT_EQ(be(20), 1000u);
}
