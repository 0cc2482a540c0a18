// "Watch" on the shipped end panels: the play that just ended runs again from its replay,
// ends as it did, and leaves the save and the record exactly as the play left them.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "data/data_manager.h"
#include "effects/options.h"
#include "game/replay_deck.h"
#include "tests/game_world.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 0.05f;  // as the command-line tests fly stage 1

std::size_t filesIn(const fs::path& dir) {
    std::error_code ec;
    std::size_t n = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

}  // namespace

TEST(Watch, TheEndPanelReplaysThePlayAndLeavesTheSaveAsThePlayLeftIt) {
    struct Case {
        const char* name;
        bool fly;  // the autopilot clears stage 1; nobody flying loses it
        game::ReplayResult::End end;
        const char* panel;
    } cases[] = {{"cleared", true, game::ReplayResult::End::Cleared, "MISSION_CLEAR"},
                 {"lost", false, game::ReplayResult::End::Lost, "DEAD_PANNEL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string test = std::string("watch_") + c.name;
        auto w = gametest::makeWorld(test);
        if (c.fly) w->setInputSource(std::make_shared<app::Autopilot>(*w));
        const std::shared_ptr<game::ReplayDeck> deck = game::ReplayDeck::install(*w, true);
        ASSERT_TRUE(w->loadSceneNow("A_STAGE_1"));
        for (int i = 0; i < 6000 && !deck->last(); ++i) w->frame(kDt);
        ASSERT_TRUE(deck->last()) << "the stage never ended";
        const game::Replay recorded = *deck->last();
        EXPECT_EQ(recorded.result.end, c.end);
        if (c.fly) {
            EXPECT_GT(recorded.result.coins, 0);
        }
        gametest::frames(*w, 5);
        w->storage().flush();
        deck->shelf().flush();
        const fs::path dir = gametest::dataDirFor(test);
        const std::string save = testdirs::readText(dir / "save");
        const data::PlayerData before = *data::record();
        ASSERT_EQ(filesIn(dir / "replays"), 1u);

        eng::SceneObject* panel = w->find(c.panel);
        ASSERT_TRUE(panel);
        eng::SceneObject* button = panel->findChild("WATCH_BUTTON");
        ASSERT_TRUE(button) << "the shipped panel offers Watch";
        w->tap(*button);
        gametest::frames(*w, 2);
        // The watch flies on a stand-in: the stage's stars of the play are not the watch's to start with.
        EXPECT_TRUE(data::watching());
        EXPECT_EQ(data::record()->ST_CLEAR_1_NUMBER[1], 0);
        EXPECT_EQ(before.ST_CLEAR_1_NUMBER[1], c.fly ? 1 : 0);
        for (std::uint32_t i = 0; i < recorded.frames + 10 && !deck->outcome(); ++i) w->frame(kDt);
        ASSERT_TRUE(deck->outcome()) << "the watch never ended";
        EXPECT_EQ(deck->outcome()->watched, recorded.result)
            << game::describe(deck->outcome()->watched) << " against " << game::describe(recorded.result);

        // The end panel stays a moment, then the lobby comes with the player's own record.
        gametest::frames(*w, game::ReplayDeck::kHoldFrames + 5);
        EXPECT_EQ(w->activeSceneName(), "LOBBY");
        EXPECT_FALSE(data::watching());
        EXPECT_TRUE(*data::record() == before) << "watching paid, rated or moved nothing";
        w->storage().flush();
        deck->shelf().flush();
        EXPECT_EQ(testdirs::readText(dir / "save"), save);
        EXPECT_EQ(filesIn(dir / "replays"), 1u) << "a watch is not recorded again";
    }
}

// The hit's camera kick moves the camera the steering reads, so a watch flies with the shake the
// play had, whatever the watcher's own: the run ends as recorded, and the watcher's preference,
// in memory and on disk, is as it was once the watch ends or is cut short.
TEST(Watch, TheRecordedScreenShakeFliesTheWatchAndTheWatchersOwnIsKept) {
    for (const bool recordedShake : {true, false}) {
        SCOPED_TRACE(recordedShake ? "recorded with shake, watched without" : "recorded without shake, watched with");
        const std::string test = std::string("watch_shake_") + (recordedShake ? "on" : "off");
        auto w = gametest::makeWorld(test);
        effects::setScreenShake(*w, recordedShake);
        w->setInputSource(std::make_shared<app::Autopilot>(*w));
        const std::shared_ptr<game::ReplayDeck> deck = game::ReplayDeck::install(*w, true);
        ASSERT_TRUE(w->loadSceneNow("A_STAGE_1"));
        for (int i = 0; i < 6000 && !deck->last(); ++i) w->frame(kDt);
        ASSERT_TRUE(deck->last()) << "the stage never ended";
        game::Replay recorded = *deck->last();
        EXPECT_EQ(recorded.screenShake, recordedShake);
        ASSERT_NE(recorded.result.end, game::ReplayResult::End::Left);
        ASSERT_FALSE(recorded.result.stars[2]) << "the plane is hit, so the kick comes";
        // Through the file, as a shared replay comes.
        std::string error;
        const std::optional<game::Replay> read = game::replayFromJson(game::replayToJson(recorded), &error);
        ASSERT_TRUE(read) << error;

        effects::setScreenShake(*w, !recordedShake);
        w->storage().flush();
        const fs::path prefs = gametest::dataDirFor(test) / "prefs.json";
        const std::string kept = testdirs::readText(prefs);
        ASSERT_TRUE(deck->watch(*read, "", true, &error)) << error;
        for (std::uint32_t i = 0; i < recorded.frames + 10 && !deck->outcome(); ++i) w->frame(kDt);
        ASSERT_TRUE(deck->outcome()) << "the watch never ended";
        EXPECT_EQ(deck->outcome()->watched, recorded.result)
            << game::describe(deck->outcome()->watched) << " against " << game::describe(recorded.result);
        ASSERT_TRUE(w->loadSceneNow("LOBBY"));
        EXPECT_EQ(effects::screenShakeOn(*w), !recordedShake) << "the watcher's own shake is back";

        // Cut short by leaving the stage.
        ASSERT_TRUE(deck->watch(*read, "", true, &error)) << error;
        gametest::frames(*w, 30);
        EXPECT_EQ(effects::screenShakeOn(*w), recordedShake);
        ASSERT_TRUE(w->loadSceneNow("LOBBY"));
        EXPECT_FALSE(deck->watching());
        EXPECT_EQ(effects::screenShakeOn(*w), !recordedShake);
        w->storage().flush();
        EXPECT_EQ(testdirs::readText(prefs), kept) << "watching wrote nothing of the player's preferences";
    }
}
