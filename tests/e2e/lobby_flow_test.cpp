// The game as a player meets it, through the executable from a fresh data
// directory with scripted taps only: boot, language, lobby, map, launch into
// stage 1; the stage cleared by the autopilot; back in the lobby the map shows
// the progress and the hangar spends the coins. The end menu's lobby button is
// tapped in a world of the real scenes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/player_data.h"
#include "lobby/scene_lookup.h"
#include "tests/e2e/stage_run.h"
#include "tests/game_world.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr float kMapHeight = 24;  // the camera rig's height on the map screen

std::string readFile(const fs::path& p) {
    return eng::Storage(p.parent_path()).readText(p.filename().string()).value_or("");
}

data::PlayerData savedRecord(const fs::path& dir) {
    std::string error;
    std::optional<data::PlayerData> rec = data::recordFromJson(readFile(dir / "save"), &error);
    EXPECT_TRUE(rec) << error;
    return rec.value_or(data::PlayerData{});
}

// Where a player sees an object of a scene: the camera rig on the hangar or the map screen.
eng::Vec2 pixelOf(const std::string& scene, const std::string& name, bool onMap = false) {
    auto w = gametest::makeWorld("e2e_lobby_layout");
    EXPECT_TRUE(w->loadSceneNow(scene));
    if (eng::SceneObject* rig = w->find("LOBBY_RIG")) rig->transform().setLocalPosition({0, onMap ? kMapHeight : 0, 0});
    eng::SceneObject* o = lobby::findAny(*w, name);
    EXPECT_NE(o, nullptr) << name;
    if (!o || !w->mainCamera()) return {0, 0};
    const eng::Vec3 p = w->mainCamera()->worldToScreenPoint(o->transform().position());
    return {p.x, p.y};
}

struct Taps {
    eng::Json events = eng::Json::array();
    void tap(long frame, eng::Vec2 at) {
        events.push_back({{"frame", frame}, {"pointer", "down"}, {"x", at.x}, {"y", at.y}});
        events.push_back({{"frame", frame + 1}, {"pointer", "up"}, {"x", at.x}, {"y", at.y}});
    }
};

struct AppRun {
    int code = -1;
    eng::Json dump;
};

AppRun run(const fs::path& dir, const std::string& name, const std::string& args, const Taps* taps = nullptr) {
    std::string cmd = std::string(SKY_APP) + " --headless --data-dir " + dir.string() + " " + args;
    if (taps) {
        const fs::path input = dir.parent_path() / (name + "_input.json");
        std::ofstream(input) << taps->events.dump();
        cmd += " --input " + input.string();
    }
    const fs::path dump = dir.parent_path() / (name + "_dump.json");
    cmd += " --dump " + dump.string() + " > " + (dir.parent_path() / (name + ".log")).string() + " 2>&1";
    AppRun r;
    r.code = std::system(cmd.c_str());
    std::string error;
    r.dump = eng::Json::parse(readFile(dump), nullptr, false);
    return r;
}

const eng::Json* findObject(const eng::Json& objects, const std::string& name) {
    for (const eng::Json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (const eng::Json* hit = findObject(o["children"], name)) return hit;
    }
    return nullptr;
}

bool activeIn(const eng::Json& dump, const std::string& name) {
    const eng::Json* o = findObject(dump["objects"], name);
    return o && o->value("active", false);
}

}  // namespace

TEST(LobbyFlow, FromAFreshStartThroughTheLobbyIntoStageOneAndBackToSpendTheCoins) {
    const fs::path root = testdirs::fresh("e2e_lobby_flow");
    const fs::path data = root / "data";
    fs::create_directories(data);

    // Boot: the language panel after 1 s, English; the lobby 1.7 s later; the map; launch.
    Taps first;
    first.tap(90, pixelOf("LOGO", "LANG_E"));
    first.tap(260, pixelOf("LOBBY", "NEXT"));
    first.tap(400, pixelOf("LOBBY", "A_STAGE_1", true));
    first.tap(420, pixelOf("LOBBY", "STAGE_START", true));
    const AppRun boot = run(data, "boot", "--frames 900 --until MAIN_CTRL", &first);
    ASSERT_EQ(boot.code, 0) << "the stage did not start; see " << (root / "boot.log");
    EXPECT_EQ(boot.dump.value("scene", ""), "A_STAGE_1");
    const data::PlayerData launched = savedRecord(data);
    EXPECT_EQ(launched.LANGUAGE, 1);
    EXPECT_EQ(launched.ST_NUMBER_d, "A_STAGE_1");
    EXPECT_EQ(launched.PP_NUMBER, 1);
    EXPECT_EQ(launched.MINI_PP_NUMBER, 1);

    // The autopilot flies the stage to its clear panel.
    const AppRun flight = run(data, "flight", "--scene A_STAGE_1 --autoplay --seed 7 --frames 15000 --until NEXT_BUTTON");
    ASSERT_EQ(flight.code, 0) << "the stage was not cleared; see " << (root / "flight.log");
    const data::PlayerData cleared = savedRecord(data);
    ASSERT_EQ(cleared.FINAL_NUM, 1);
    ASSERT_EQ(cleared.ST_CLEAR_1_NUMBER[1], 1);
    ASSERT_GE(cleared.coin, 200);

    // Back in the lobby: the map shows stage 2 open and stage 1's star; the hangar buys a level.
    Taps lobby;
    lobby.tap(160, pixelOf("LOBBY", "NEXT"));
    lobby.tap(300, pixelOf("LOBBY", "BACK", true));
    lobby.tap(420, pixelOf("LOBBY", "PP_LV_UP"));
    lobby.tap(440, pixelOf("LOBBY", "COIN_PRISE"));
    const AppRun back = run(data, "lobby", "--frames 480", &lobby);
    ASSERT_EQ(back.code, 0);
    EXPECT_EQ(back.dump.value("scene", ""), "LOBBY");
    EXPECT_TRUE(activeIn(back.dump, "A_STAGE_2"));
    EXPECT_FALSE(activeIn(back.dump, "A_STAGE_3"));
    const eng::Json* one = findObject(back.dump["objects"], "A_STAGE_1");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(findObject((*one)["children"], "ST_STAR_1")->value("active", false));
    const data::PlayerData bought = savedRecord(data);
    EXPECT_EQ(bought.PP01_LV, 1);
    EXPECT_FLOAT_EQ(bought.coin, cleared.coin - 200);
}

TEST(LobbyFlow, TheEndMenusLobbyButtonLeadsBackToTheMapWithTheProgress) {
    app::AutopilotSettings pilot;
    e2e::StageRun r = e2e::flyStage(SKY_ASSET_DIR, testdirs::kept("e2e_lobby_return"), pilot);
    ASSERT_EQ(r.outcome, e2e::Outcome::Cleared);
    eng::World& w = *r.world;
    auto finger = std::make_shared<eng::ScriptedInput>();
    w.setInputSource(finger);
    eng::InputEvent lift;  // the autopilot's finger may still be down
    lift.kind = eng::InputEvent::Kind::PointerUp;
    finger->add(w.time().frame + 1, lift);
    for (int i = 0; i < 90; ++i) w.frame(1.0f / 60.0f);  // the panel settles
    eng::SceneObject* button = w.find("MISSION_CLEAR")->findChild("LOBBY_BUTTON");
    ASSERT_NE(button, nullptr);
    const eng::Vec3 p = w.mainCamera()->worldToScreenPoint(button->transform().position());
    eng::InputEvent e;
    e.position = {p.x, p.y};
    e.kind = eng::InputEvent::Kind::PointerDown;
    finger->add(w.time().frame + 1, e);
    e.kind = eng::InputEvent::Kind::PointerUp;
    finger->add(w.time().frame + 2, e);
    for (int i = 0; i < 240 && w.activeSceneName() != "LOBBY"; ++i) w.frame(1.0f / 60.0f);
    ASSERT_EQ(w.activeSceneName(), "LOBBY");
    for (int i = 0; i < 3; ++i) w.frame(1.0f / 60.0f);
    EXPECT_NE(w.find("A_STAGE_2"), nullptr);
    EXPECT_TRUE(w.find("A_STAGE_1")->findChild("ST_STAR_1")->activeSelf());
    EXPECT_EQ(w.time().timeScale, 1.0f) << "the lobby runs at normal speed again";
}
