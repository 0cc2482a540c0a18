// Keyboard and gamepad through the executable, as a player without a mouse
// plays: a scripted keyboard run and a scripted gamepad run (a virtual pad of
// SDL's, plugged in by the script, read through the game controller API in an
// offscreen window) each steer stage 1's plane left and right inside the drag's
// limits and drop into slow motion while nothing is held; and the menus are
// worked by keys alone from the boot to the launch of stage 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "data/player_data.h"
#include "engine/json_io.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct AppRun {
    int code = -1;
    std::string log;
    eng::Json dump;
};

AppRun runApp(const std::string& name, const std::string& args, const std::string& env) {
    const fs::path dir = testdirs::fresh("keys_" + name);
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + env + " " + SKY_APP +
                            " --data-dir " + (dir / "data").string() + " --dump " + (dir / "dump.json").string() + " " + args +
                            " > " + (dir / "log").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    AppRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, testdirs::readText(dir / "log"), {}};
    r.dump = eng::Json::parse(testdirs::readText(dir / "dump.json"), nullptr, false);
    return r;
}

fs::path script(const std::string& name, const eng::Json& events) {
    const fs::path p = testdirs::kept("keys_" + name + ".json");
    std::ofstream(p) << events.dump();
    return p;
}

struct Flight {
    float planeX = 0, timeScale = -1;
};

Flight flight(const AppRun& r) {
    Flight f;
    if (!r.dump.is_object()) return f;
    f.timeScale = r.dump.value("timeScale", -1.0f);
    for (const eng::Json& o : r.dump["objects"])
        if (o.value("name", "") == "PLAYER_PLANE") f.planeX = o["position"][0].get<float>();
    return f;
}

// Left held over frames 30-90, right over 95-185, then nothing: where the plane is at 85 and at
// 180, and the time scale once everything is let go.
void flyLeftRightAndLetGo(const char* device, const eng::Json& events, const std::string& args, const std::string& env) {
    const fs::path input = script(device, events);
    const AppRun left = runApp(std::string(device) + "_left", args + " --input " + input.string() + " --frames 85", env);
    const AppRun right = runApp(std::string(device) + "_right", args + " --input " + input.string() + " --frames 180", env);
    const AppRun idle = runApp(std::string(device) + "_idle", args + " --input " + input.string() + " --frames 200", env);
    for (const AppRun* r : {&left, &right, &idle}) ASSERT_EQ(r->code, 0) << r->log;
    const Flight l = flight(left), rt = flight(right), i = flight(idle);
    EXPECT_LT(l.planeX, -4) << "steered left";
    EXPECT_GE(l.planeX, -6.2f) << "inside the drag's limits";
    EXPECT_EQ(l.timeScale, 1) << "held: full speed";
    EXPECT_GT(rt.planeX, 4) << "steered right";
    EXPECT_LE(rt.planeX, 6.2f);
    EXPECT_EQ(rt.timeScale, 1);
    EXPECT_FLOAT_EQ(i.timeScale, 0.1f) << "nothing held: slow motion";
}

TEST(KeysAndPad, AScriptedKeyboardRunSteersLeftAndRightAndSlowsWhileNothingIsHeld) {
    const eng::Json events = eng::Json::parse(R"([
        {"frame": 30, "key": "Left", "state": "down"}, {"frame": 90, "key": "Left", "state": "up"},
        {"frame": 95, "key": "D", "state": "down"}, {"frame": 185, "key": "D", "state": "up"}])");
    flyLeftRightAndLetGo("keyboard", events, "--headless --scene A_STAGE_1", "");
}

#ifdef SKY_HAS_PLATFORM_TESTS
TEST(KeysAndPad, AScriptedGamepadRunOnSdlsVirtualPadSteersLeftAndRightAndSlowsWhileNothingIsHeld) {
    const eng::Json events = eng::Json::parse(R"([
        {"frame": 5, "pad": "connect"},
        {"frame": 30, "stick": [-1, 0]}, {"frame": 90, "stick": [0, 0]},
        {"frame": 95, "key": "PadRight", "state": "down"}, {"frame": 185, "key": "PadRight", "state": "up"}])");
    // The system's GL driver leaks a few bytes that leak checking cannot place.
    const std::string window = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";
    flyLeftRightAndLetGo("gamepad", events, "--scene A_STAGE_1", window);
    const AppRun plugged = runApp("gamepad_plugged", "--scene A_STAGE_1 --frames 20 --input " + script("gamepad", events).string(), window);
    EXPECT_NE(plugged.log.find("gamepad connected: scripted pad"), std::string::npos) << "it came in as a plugged pad";
}
#endif

TEST(KeysAndPad, KeysAloneTakeAFirstStartFromTheBootToTheLaunchOfStageOne) {
    // The language panel opens after a second; the lobby, then the map, take their time to arrive.
    eng::Json events = eng::Json::array();
    const std::pair<int, const char*> taps[] = {
        {70, "Down"}, {76, "Down"}, {82, "Enter"},                                  // show the focus, English, choose it
        {300, "Down"}, {306, "Down"}, {312, "Down"}, {318, "Right"}, {324, "Right"},  // hangar: down to the map button
        {330, "Enter"},
        {480, "Down"}, {486, "Enter"},                                             // map: stage 1
        {492, "Down"}, {498, "Right"}, {504, "Enter"},                             // the launch button
    };
    for (const auto& [frame, key] : taps) events.push_back({{"frame", frame}, {"key", key}});
    const AppRun r = runApp("menus", "--headless --frames 1000 --until MAIN_CTRL --input " + script("menus", events).string(), "");
    ASSERT_EQ(r.code, 0) << "stage 1's rig never appeared\n" << r.log;
    EXPECT_EQ(r.dump.value("scene", ""), "A_STAGE_1");
    const std::string save = testdirs::readText(testdirs::root() / "keys_menus" / "data" / "save");
    std::string error;
    const std::optional<data::PlayerData> record = data::recordFromJson(save, &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->LANGUAGE, 1) << "English was chosen by keys";
    EXPECT_EQ(record->ST_NUMBER_d, "A_STAGE_1");
}

}  // namespace
