// The cloud save through the executable on the local platform: stage 1 cleared in
// one data directory, uploaded by tapping the settings panel's buttons, then
// downloaded by the same taps into a fresh data directory that shares the cloud
// folder, which finds the progress there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/player_data.h"
#include "services/local_platform.h"
#include "tests/lobby/lobby_world.h"
#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int run(const std::string& args, const fs::path& dataDir) {
    const std::string cmd = std::string(SKY_APP) + " --headless " + args + " --data-dir " + dataDir.string() + " 2>" +
                            (dataDir.parent_path() / (dataDir.filename().string() + ".log")).string();
    return std::system(cmd.c_str());
}

// A data directory whose preferences point the cloud slot at `cloud`.
fs::path dataDirOn(const fs::path& root, const std::string& name, const fs::path& cloud) {
    const fs::path d = root / name;
    fs::create_directories(d);
    eng::Json prefs = {{"strings", {{services::kPrefCloudDir, cloud.string()}}}, {"ints", eng::Json::object()}};
    std::ofstream(d / "prefs.json") << prefs.dump();
    return d;
}

// Where the lobby shows the settings button, the panel's cloud button and its "yes".
std::vector<eng::Vec2> settingsTaps(const std::string& panelButton, const std::string& yes) {
    auto w = lobbytest::worldOn("e2e_cloud_pixels", "LOBBY");
    gametest::frames(*w, 2);
    lobbytest::Finger finger(*w);
    std::vector<eng::Vec2> at{finger.pixelOf("SETTING")};
    finger.tap("SETTING");
    at.push_back(finger.pixelOf(panelButton));
    finger.tap(panelButton);
    at.push_back(finger.pixelOf(yes));
    return at;
}

fs::path tapScript(const fs::path& file, const std::vector<eng::Vec2>& taps) {
    eng::Json events = eng::Json::array();
    int frame = 30;
    for (const eng::Vec2& p : taps) {
        events.push_back({{"frame", frame}, {"pointer", "down"}, {"x", p.x}, {"y", p.y}});
        events.push_back({{"frame", frame + 2}, {"pointer", "up"}, {"x", p.x}, {"y", p.y}});
        frame += 20;
    }
    std::ofstream(file) << events.dump();
    return file;
}

data::PlayerData recordIn(const fs::path& file) {
    std::string error;
    auto r = data::recordFromJson(testdirs::readText(file), &error);
    EXPECT_TRUE(r.has_value()) << file << ": " << error;
    return r.value_or(data::PlayerData{});
}

TEST(CloudSaveEndToEnd, ProgressClearedOnOneDirectoryIsDownloadedIntoAFreshOne) {
    const fs::path root = testdirs::fresh("e2e_cloud");
    const fs::path cloud = root / "cloud";
    const fs::path one = dataDirOn(root, "one", cloud), two = dataDirOn(root, "two", cloud);

    ASSERT_EQ(run("--scene A_STAGE_1 --autoplay --until MISSION_CLEAR_IMG --frames 20000", one), 0);
    const data::PlayerData cleared = recordIn(one / "save");
    ASSERT_EQ(cleared.FINAL_NUM, 1);

    const fs::path up = tapScript(root / "upload.json", settingsTaps("SAVE_BT", "SAVE_YES"));
    // Headless frames take no real time; enough of them for the slot's write to land and be answered.
    ASSERT_EQ(run("--scene LOBBY --frames 20000 --input " + up.string(), one), 0);
    ASSERT_TRUE(fs::exists(cloud / "mysave20")) << testdirs::readText(root / "one.log");
    EXPECT_EQ(recordIn(cloud / "mysave20"), cleared);
    EXPECT_NE(testdirs::readText(root / "one.log").find("cloud status: Save Successful."), std::string::npos);

    const fs::path down = tapScript(root / "download.json", settingsTaps("LOAD_BT", "LOAD_YES"));
    ASSERT_EQ(run("--scene LOBBY --frames 20000 --input " + down.string(), two), 0);
    const std::string log = testdirs::readText(root / "two.log");
    EXPECT_NE(log.find("cloud status: Loading Successful"), std::string::npos) << log;
    ASSERT_TRUE(fs::exists(two / "save")) << log;
    const data::PlayerData downloaded = recordIn(two / "save");
    EXPECT_EQ(downloaded.FINAL_NUM, 1);
    EXPECT_EQ(downloaded.ST_CLEAR_1_NUMBER[1], 1);
    EXPECT_FLOAT_EQ(downloaded.coin, cleared.coin);
    EXPECT_EQ(downloaded, cleared);
}

}  // namespace
