// The plane banks as the player steers it: flown through the real executable on
// stage 1, with the roll read back from the dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPress = 30;    // frame of the press, mid-screen low down, where a thumb sits
constexpr int kDrag = 30;     // frames of sideways drag after it
constexpr int kStepPx = 6;    // pixels a frame: the plane chases at full speed

// The scripted finger: a press, `dir` x kStepPx a frame for kDrag frames, then held still.
std::string dragInput(int dir) {
    nlohmann::json ev = nlohmann::json::array();
    ev.push_back({{"frame", kPress}, {"pointer", "down"}, {"x", 292}, {"y", 900}});
    for (int i = 1; i <= kDrag; ++i)
        ev.push_back({{"frame", kPress + i}, {"pointer", "move"}, {"x", 292 + dir * kStepPx * i}, {"y", 900}});
    return ev.dump();
}

const nlohmann::json* findPath(const nlohmann::json& objects, const std::vector<std::string>& path, size_t at = 0) {
    for (const nlohmann::json& o : objects) {
        if (o.value("name", "") != path[at]) continue;
        if (at + 1 == path.size()) return &o;
        const auto children = o.find("children");
        return children == o.end() ? nullptr : findPath(*children, path, at + 1);
    }
    return nullptr;
}

// Roll of an object in degrees, -180 ... 180 (the dump holds world Euler angles in 0 ... 360).
float roll(const nlohmann::json& dump, const std::vector<std::string>& path) {
    const nlohmann::json* o = findPath(dump.at("objects"), path);
    if (!o) ADD_FAILURE() << "no " << path.back() << " in the dump";
    float z = o ? o->at("rotation").at(2).get<float>() : 0.0f;
    return z > 180 ? z - 360 : z;
}

// Stage 1 with the finger script, stopped at `frames`, its dump read back.
nlohmann::json fly(const std::string& name, int dir, int frames) {
    const fs::path dir_ = testdirs::fresh("roll_" + name);
    const fs::path input = dir_ / "input.json", dump = dir_ / "dump.json";
    std::ofstream(input) << dragInput(dir);
    const std::string cmd = std::string(SKY_APP) + " --headless --scene A_STAGE_1 --frames " + std::to_string(frames) +
                            " --input " + input.string() + " --dump " + dump.string() + " --data-dir " +
                            (dir_ / "data").string() + " > " + (dir_ / "out").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << testdirs::readText(dir_ / "out");
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

const std::vector<std::string> kMain = {"PLAYER_PLANE", "PLAYER_PLANE_0(Clone)", "MODEL"};
const std::vector<std::string> kWing = {"PLAYER_PLANE", "MINI_PLAYER_PLANE_0(Clone)", "BANK"};

TEST(PlaneRoll, TheModelBanksIntoADragLeftAndRightAndLevelsWhenTheFingerStops) {
    struct Case {
        const char* what;
        int dir, frames;
        float lo, hi;  // the roll expected, degrees
    };
    // A drag toward -x rolls positive and one toward +x negative, each up to the 40 degree bank;
    // half a second after the finger stops the plane flies level again.
    const Case cases[] = {
        {"left", -1, kPress + kDrag, 20, 40.01f},
        {"right", 1, kPress + kDrag, -40.01f, -20},
        {"still", -1, kPress + kDrag + 30, -0.01f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const nlohmann::json dump = fly(c.what, c.dir, c.frames);
        ASSERT_FALSE(dump.is_discarded());
        const float main = roll(dump, kMain);
        EXPECT_GE(main, c.lo);
        EXPECT_LE(main, c.hi);
        EXPECT_NEAR(roll(dump, kWing), main, 0.01f) << "the wing plane banks with the main plane";
    }
}

}  // namespace
