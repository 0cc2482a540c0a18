// The pause panel through the real executable: Resume goes back into the stage,
// Lobby leaves it for the lobby without paying out or touching the save.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "engine/json_io.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Pixels of the 584 x 1200 screen: the panel's buttons, as the stage's HUD template places them.
constexpr int kResumeY = 562, kLobbyY = 659, kButtonX = 292;

// The coins, score and clear flags are all set to something, so a payout or progress written by
// mistake would show as a difference.
const char* kSave =
    R"({"LANGUAGE":1,"PP_NUMBER":2,"MINI_PP_NUMBER":1,"coin":1234,"TOTAL_SCORE":777,"FINAL_NUM":5,"STAR_TOTAL":9,)"
    R"("PP02_LV":3,"ST_NUMBER_d":"A_STAGE_1","ST_CLEAR_1_NUMBER":[0,1,1,1,1,1],"ST_CLEAR_3_NUMBER":[0,1,0,1,0,1]})";

// The code stays -1 when the game did not exit normally, for example when a signal ended it.
struct Played {
    int code = -1;
    eng::Json dump, save;
};

// Flies stage 1 with the finger for two seconds, lifts it, then plays `events` (JSON objects) and stops
// once the lobby's hangar shows, or after 600 frames.
Played play(const std::string& name, const std::string& events) {
    // A fresh folder per name keeps one run's save and dump from being read as another's.
    const fs::path dir = testdirs::fresh("pause_" + name);
    fs::create_directories(dir / "data");
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before the game starts.
    std::ofstream(dir / "data" / "save") << kSave;
    // `events` is pasted in before the closing bracket, so each piece of it has to begin with its
    // own comma. An empty string is fine as well.
    std::ofstream(dir / "input.json") << R"([{"frame":5,"pointer":"down","x":292,"y":1000},)"
                                         R"({"frame":60,"pointer":"move","x":200,"y":1000},)"
                                         R"({"frame":110,"pointer":"up","x":200,"y":1000})"
                                      << events << "]";
    // The game exits with 0 once HANGAR appears and with 3 when the 600 frames run out first; the
    // tests tell lobby from stage by that.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " + std::string(SKY_APP) +
                            " --headless --scene A_STAGE_1 --frames 600 --until HANGAR --data-dir " +
                            (dir / "data").string() + " --input " + (dir / "input.json").string() + " --dump " +
                            (dir / "dump.json").string() + " > " + (dir / "out").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    Played r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Parsed without exceptions: an unreadable dump becomes a discarded value instead of ending
    // the test program.
    r.dump = eng::Json::parse(testdirs::readText(dir / "dump.json"), nullptr, false);
    r.save = eng::Json::parse(testdirs::readText(dir / "data" / "save"), nullptr, false);
    return r;
}

// A press and its release two frames later at the same spot, so it is a tap and not a drag.
// tap(140, 659) goes down at frame 140 and up at 142.
std::string tap(int frame, int y) {
    return ",{\"frame\":" + std::to_string(frame) + ",\"pointer\":\"down\",\"x\":" + std::to_string(kButtonX) +
           ",\"y\":" + std::to_string(y) + "},{\"frame\":" + std::to_string(frame + 2) +
           ",\"pointer\":\"up\",\"x\":" + std::to_string(kButtonX) + ",\"y\":" + std::to_string(y) + "}";
}

// Ten frames after the finger lifts at 110 and twenty before the taps at 140, so the panel has
// time to open.
const std::string kEscape = R"(,{"frame":120,"key":"Escape"})";

// Depth first, and the first match wins. The result points into `objects`, so the dump must
// outlive it; null when no object has the name.
const eng::Json* objectNamed(const eng::Json& objects, const std::string& name) {
    for (const eng::Json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (const eng::Json* c = o.contains("children") ? objectNamed(o["children"], name) : nullptr) return c;
    }
    return nullptr;
}

}  // namespace

TEST(PauseMenu, LobbyLeavesTheStageForTheLobbyWithTheSaveAsItWas) {
    const Played r = play("lobby", kEscape + tap(140, kLobbyY));
    ASSERT_EQ(r.code, 0) << "the hangar never showed";
    EXPECT_EQ(r.dump.value("scene", ""), "LOBBY");
    EXPECT_FLOAT_EQ(r.dump.value("timeScale", 0.0f), 1.0f) << "the lobby runs at full speed again";
    const eng::Json before = eng::Json::parse(kSave);
    ASSERT_TRUE(r.save.is_object());
    // Only the fields of kSave are compared, and arrays only up to its length, so fields or
    // elements the game adds when it saves do not count as changes.
    for (const auto& [key, value] : before.items()) {
        SCOPED_TRACE(key);
        if (value.is_array())
            for (size_t i = 0; i < value.size(); ++i) EXPECT_EQ(r.save[key][i], value[i]);
        else
            EXPECT_EQ(r.save[key], value) << "no payout, no score, no progress from an abandoned stage";
    }
    // Here the whole record is compared, added fields included: memory and disk must agree after
    // leaving the stage.
    const eng::Json* store = objectNamed(r.dump["objects"], "DataManager");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ((*store)["components"][0]["nowPlayer"], r.save) << "the record in memory is the one on disk";
}

TEST(PauseMenu, ResumeGoesBackIntoTheStageAndTheButtonsAnswerOnlyWhilePaused) {
    struct Case {
        const char* what;
        std::string events;
    };
    // The second case leaves out the Escape and taps where Lobby would be, so a hidden panel that
    // still took taps would end in the hangar.
    const Case cases[] = {
        {"resume", kEscape + tap(140, kResumeY)},
        {"lobby's place tapped without a pause", tap(140, kLobbyY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder name goes unquoted into a shell command, so `what`, with its spaces and
        // apostrophe, cannot serve as one.
        const Played r = play(c.what[0] == 'r' ? "resume" : "nopause", c.events);
        EXPECT_EQ(r.code, 3) << "still in the stage, the hangar never showed";
        EXPECT_EQ(r.dump.value("scene", ""), "A_STAGE_1");
        // Any speed above 0 will do: the finger is up, so the stage may well be in slow motion,
        // and only 0 would mean it is still paused.
        EXPECT_GT(r.dump.value("timeScale", 0.0f), 0.0f);
        const eng::Json* panel = objectNamed(r.dump["objects"], "POUSE_PANNEL");
        ASSERT_NE(panel, nullptr);
        // The default of true makes a dump without the field fail instead of passing as hidden.
        EXPECT_FALSE(panel->value("activeSelf", true));
    }
}
