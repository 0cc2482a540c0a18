/*
 * Starts the built game as a separate process and judges it from outside, by its exit code and the
 * JSON it dumps. Every test goes through runApp, which empties a directory, runs one shell command
 * to its end and reads the dump back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json_io.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct AppRun {
    int code;
    // Keeps its default value when the run left no dump that parses, so check code first.
    eng::Json dump;
};

// Runs the game executable headless the way CI and the acceptance checks do.
AppRun runApp(const std::string& args, const std::string& name) {
    const fs::path dir = testdirs::fresh("headless_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const std::string cmd = std::string(SKY_APP) + " --headless --assets " + SKY_TEST_DIR + "/assets --data-dir " +
                            (dir / "data").string() + " --dump " + dump.string() + " " + args + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, so the exit code has to be unpacked; -1 means the command
    // did not exit normally.
    AppRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
    std::ifstream in(dump);
    std::stringstream ss;
    ss << in.rdbuf();
    if (auto j = eng::parseJsonBounded(ss.str(), nullptr)) r.dump = *j;
    return r;
}

}  // namespace

TEST(HeadlessRunner, RunsASceneForNFramesAndDumpsIt) {
    AppRun r = runApp("--scene ENGINE_PLAIN --frames 30 --dt 0.02", "frames");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.dump["scene"], "ENGINE_PLAIN");
    EXPECT_EQ(r.dump["frame"], 30);
    // 30 frames of 0.02 s add up to 0.6 s.
    EXPECT_NEAR(r.dump["time"].get<double>(), 0.6, 1e-4);
    EXPECT_EQ(r.dump["objects"][0]["name"], "Main Camera");
}

TEST(HeadlessRunner, FailsClearlyOnUnknownSceneBadInputOrBadFlags) {
    EXPECT_EQ(runApp("--scene NO_SUCH_SCENE --frames 1", "unknown").code, 2);
    const fs::path bad = testdirs::fresh("bad_input") / "input.json";
    // Well-formed JSON with a word where the frame number belongs, so the content is refused, not
    // the syntax.
    std::ofstream(bad) << "[{\"frame\": \"soon\"}]";
    EXPECT_EQ(runApp("--scene ENGINE_PLAIN --input " + bad.string(), "badinput").code, 2);
    EXPECT_EQ(runApp("--frames many", "badflag").code, 2);
    EXPECT_EQ(runApp("--scene ENGINE_LOOP --frames 1", "template_loop").code, 2);  // templates that include each other
}

TEST(HeadlessRunner, UntilStopsWhenTheObjectIsActiveOrReportsItNeverWas) {
    // BOX is already active, so the run ends at frame 1 instead of using up its 5 frames.
    EXPECT_EQ(runApp("--scene ENGINE_PLAIN --frames 5 --until BOX", "until").dump["frame"], 1);
    EXPECT_EQ(runApp("--scene ENGINE_PLAIN --frames 5 --until NOBODY", "until_never").code, 3);
}
