// The diagnostic scene on the local platform: the sign-in check, and the panel's
// buttons clicked where it draws them, each writing its result into the log.
#include <gtest/gtest.h>

#include "services/game_manager.h"
#include "services/platform_buttons.h"
#include "services/test_panel.h"
#include "tests/game_world.h"

namespace {

struct Panel {
    std::unique_ptr<eng::World> w = gametest::makeWorld("platform_test_scene");
    Test* test = nullptr;

    Panel() {
        w->preferences().setString("PLATFORM_PLAYER_NAME", "Ace");
        EXPECT_TRUE(w->loadSceneNow("PLATFORM_TEST"));
        test = gametest::componentOn<Test>(*w, "Test");
        gametest::frames(*w, 3);
    }
    // A click on the named button in one pass, then frames for the completion.
    const std::string& click(const std::string& name) {
        const auto& names = Test::buttonNames();
        const int row = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        const eng::Vec4 r = Test::buttonRect(row);
        test->pass(eng::Vec2{r.x + r.z / 2, r.y + r.w / 2});
        gametest::frames(*w, 3);
        return test->log;
    }
};

TEST(DiagnosticPanel, ButtonsWriteTheirResultsAndTheScreensShowTheBoards) {
    Panel p;
    ASSERT_NE(p.test, nullptr);
    testlogin* login = gametest::componentOn<testlogin>(*p.w, "testlogin");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->_status->text, "Ace");

    EXPECT_EQ(p.click("Login"), "True, Ace, local, Online, False");
    EXPECT_EQ(p.click("LoadCloud"), "False, ");
    EXPECT_EQ(p.click("SaveCloud"), "True");
    EXPECT_EQ(p.click("LoadCloud"), "True, want data");
    EXPECT_EQ(p.click("DeleteCloud"), "True");
    EXPECT_EQ(p.click("UnlockAchievement_one"), "True");
    EXPECT_EQ(p.click("IncrementAchievement_three"), "True");
    p.click("ShowAchievementUI");
    EXPECT_NE(p.w->find("PLATFORM_SCREEN")->getComponent<eng::UiText>()->text.find("first_clear  unlocked"),
              std::string::npos);
    EXPECT_EQ(p.click("ReportLeaderboard_num"), "True");
    const std::string line = p.click("LoadAllLeaderboardArray_num");
    EXPECT_EQ(line.rfind("0, 1, 1000, local, ", 0), 0u) << line;
    EXPECT_EQ(p.click("LoadCustomLeaderboardArray_num"), "True\n" + line);
    p.click("IncrementEvent_event");
    p.click("IncrementEvent_event");
    EXPECT_EQ(p.click("LoadEvent_event"), "True, stage_launch, 2");
    EXPECT_EQ(p.click("LoadAllEvent"), "True\nstage_launch, 2\n");

    // "ClearLog" empties the label in the same pass
    p.test->pass(eng::Vec2{10, ::Test::buttonRect(0).y + 5});
    EXPECT_EQ(p.w->find("LOG")->getComponent<eng::UiText>()->text, "");

    p.click("Logout");
    EXPECT_EQ(p.click("UnlockAchievement_two"), "False");
}

}  // namespace
