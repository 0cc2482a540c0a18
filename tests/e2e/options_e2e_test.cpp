// Settings and options through the executable, with scripted taps and keys only:
// Escape closes the settings panel, and every option the player changes is read
// back by the next start of the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "effects/options.h"
#include "effects/sound.h"
#include "lobby/scene_lookup.h"
#include "tests/game_world.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Where a player sees an object of the lobby, panels included.
eng::Vec2 pixelOf(const std::string& name) {
    // The scene is loaded afresh for each lookup and nothing in it is tapped, so a control inside
    // a panel is measured in the layout the lobby starts with.
    auto w = gametest::makeWorld("e2e_options_layout");
    EXPECT_TRUE(w->loadSceneNow("LOBBY"));
    eng::SceneObject* o = lobby::findAny(*w, name);
    EXPECT_NE(o, nullptr) << name;
    // ASSERT cannot be used in a function that returns a value, so a missing object fails the
    // EXPECT above and the script goes on with a tap at the corner.
    if (!o || !w->mainCamera()) return {0, 0};
    const eng::Vec3 p = w->mainCamera()->worldToScreenPoint(o->transform().position());
    return {p.x, p.y};
}

// Builds the input file's events in time order. `frame` is where the next gesture starts, and each
// gesture moves it on by 20, so the first three begin at frames 60, 80 and 100.
struct Script {
    eng::Json events = eng::Json::array();
    long frame = 60;  // the lobby has settled
    void tap(const std::string& name) { tapAt(pixelOf(name)); }
    void tapAt(eng::Vec2 at) {
        events.push_back({{"frame", frame}, {"pointer", "down"}, {"x", at.x}, {"y", at.y}});
        events.push_back({{"frame", frame + 1}, {"pointer", "up"}, {"x", at.x}, {"y", at.y}});
        frame += 20;
    }
    // One move carries the pointer the whole way, two frames after the press and two before the
    // release.
    void drag(eng::Vec2 from, eng::Vec2 to) {
        events.push_back({{"frame", frame}, {"pointer", "down"}, {"x", from.x}, {"y", from.y}});
        events.push_back({{"frame", frame + 2}, {"pointer", "move"}, {"x", to.x}, {"y", to.y}});
        events.push_back({{"frame", frame + 4}, {"pointer", "up"}, {"x", to.x}, {"y", to.y}});
        frame += 20;
    }
    void escape() {
        events.push_back({{"frame", frame}, {"key", "Escape"}});
        frame += 20;
    }
};

// Searches depth first and returns the first match. The pointer leads into `objects`, so the dump
// must outlive it.
const eng::Json* findObject(const eng::Json& objects, const std::string& name) {
    for (const eng::Json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (const eng::Json* hit = findObject(o["children"], name)) return hit;
    }
    return nullptr;
}

// The game run on the lobby until the script has played out; its dump.
eng::Json run(const fs::path& data, const std::string& name, const Script& script) {
    // Input, dump and log sit beside the data directory under the run's name, so several runs can
    // share one data directory and still keep their own files.
    const fs::path input = data.parent_path() / (name + "_input.json");
    const fs::path dump = data.parent_path() / (name + "_dump.json");
    // The temporary stream closes at the end of this statement, so the events are on disk before
    // the game starts.
    std::ofstream(input) << script.events.dump();
    // Ten frames are added to the cursor: a single tap at 60 leaves it at 80, so the game runs 90
    // frames.
    const std::string cmd = std::string(SKY_APP) + " --headless --scene LOBBY --data-dir " + data.string() +
                            " --frames " + std::to_string(script.frame + 10) + " --input " + input.string() +
                            " --dump " + dump.string() + " > " + (data.parent_path() / (name + ".log")).string() +
                            " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << (data.parent_path() / (name + ".log"));
    std::ifstream in(dump);
    return eng::Json::parse(in, nullptr, false);
}

// An object that is not in the dump counts as inactive too, so a false result means more once the
// same name has been seen active.
bool activeIn(const eng::Json& dump, const std::string& name) {
    const eng::Json* o = findObject(dump["objects"], name);
    return o && o->value("active", false);
}

}  // namespace

TEST(OptionsThroughTheGame, EscapeClosesTheSettingsPanel) {
    const fs::path data = testdirs::fresh("e2e_settings_escape") / "data";
    fs::create_directories(data);
    Script open;
    open.tap("SETTING");
    ASSERT_TRUE(activeIn(run(data, "open", open), "SETTING_PL")) << "the settings button opens the panel";
    // The copy keeps the first tap and the cursor, so in a new process the panel is opened at
    // frame 60 and Escape follows at 80.
    Script closed = open;
    closed.escape();
    const eng::Json dump = run(data, "escape", closed);
    EXPECT_EQ(dump.value("scene", ""), "LOBBY");
    EXPECT_FALSE(activeIn(dump, "SETTING_PL"));
    const eng::Json* rig = findObject(dump["objects"], "LOBBY_RIG");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ((*rig)["position"][1], 0) << "back closed the panel and did nothing else: the camera is on the hangar";
}

TEST(OptionsThroughTheGame, EveryOptionChangedIsReadBackAfterARestart) {
    const fs::path data = testdirs::fresh("e2e_options_restart") / "data";
    fs::create_directories(data);
    Script change;
    change.tap("SETTING");
    change.drag(pixelOf("EFFECTS_SLIDER"), {0, pixelOf("EFFECTS_SLIDER").y});  // to the far left: 0 %
    change.tap("OPTIONS_BT");
    // The options screen's music slider, at its middle: 50 %.
    change.tapAt(pixelOf("OPT_MUSIC_SLIDER"));
    // One tap each, at frames 140 to 220, moves every option off its starting value.
    for (const char* option : {"OPT_FULL_SCREEN", "OPT_SCREEN_SHAKE", "OPT_REDUCED_FLASHES", "OPT_PALETTE",
                               "OPT_TEXT_SIZE"})
        change.tap(option);
    ASSERT_TRUE(activeIn(run(data, "change", change), "OPTIONS_PL"));

    // A new start opens the options screen again and finds every choice.
    Script look;
    // This script only opens the two panels, so the values shown must come from the data
    // directory.
    look.tap("SETTING");
    look.tap("OPTIONS_BT");
    const eng::Json dump = run(data, "restart", look);
    for (const char* option : {"OPT_FULL_SCREEN", "OPT_SCREEN_SHAKE", "OPT_REDUCED_FLASHES", "OPT_PALETTE",
                               "OPT_TEXT_SIZE"}) {
        SCOPED_TRACE(option);
        const eng::Json* row = findObject(dump["objects"], option);
        ASSERT_NE(row, nullptr);
        // Shake starts on; the others start off.
        const bool on = std::string(option) != "OPT_SCREEN_SHAKE";
        // The fallback is the opposite of the expected state, so a missing "active" fails.
        EXPECT_EQ(findObject((*row)["children"], "ON")->value("active", !on), on);
    }
    const eng::Json* value = findObject(dump["objects"], "OPT_MUSIC_VALUE");
    ASSERT_NE(value, nullptr);
    // The quotes in the search text keep a longer value such as "150%" from matching.
    EXPECT_EQ(value->dump().find("\"50%\"") != std::string::npos, true) << value->dump();

    // And the preferences hold them under the shared names, read as the game reads them.
    eng::Storage store(data);
    // std::system has waited for both games to end, so neither still uses this folder.
    eng::Preferences prefs(store);
    // The fallback of -1 lies outside the tolerance, so a missing key fails; a tap that lands a
    // pixel off the middle and gives 0.49 or 0.51 passes.
    EXPECT_NEAR(prefs.getNumber(effects::kMusicVolumeKey, -1), 0.5, 0.011);
    EXPECT_EQ(prefs.getNumber(effects::kEffectsVolumeKey, -1), 0);
    // Here too the fallbacks are the opposite of what is expected, so an option that was never
    // written cannot pass.
    EXPECT_FALSE(prefs.getBool(effects::kScreenShakeKey, true));
    EXPECT_TRUE(prefs.getBool(effects::kReducedFlashesKey, false));
    EXPECT_EQ(prefs.getString(effects::kPaletteKey), "colour_safe");
    EXPECT_EQ(prefs.getString(effects::kTextSizeKey), "large");
    EXPECT_EQ(prefs.getInt(eng::kFullScreenKey), 1);
}
