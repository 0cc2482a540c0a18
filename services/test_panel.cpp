/*
 * Lays out a column of text buttons with a log beneath, and turns a click on a button into a call
 * on the platform client. The names in buttonNames tie it together: onCreate makes a label for
 * each, pass places them by index and tests the click against the same rectangles, and press
 * compares the name to choose the call. Answers arrive in callbacks that replace the text of log,
 * which pass then copies to its label. Without a GameManager the panel still draws, and ClearLog
 * still works.
 */
#include "services/test_panel.h"

#include "services/game_manager.h"

namespace {
constexpr float kScale = 3;
constexpr float kRowWidth = 190, kRowHeight = 18;  // before scaling
constexpr const char* kEntry = "mysave";

// Each line starts with the score's zero-based position in the vector, which is separate from its
// rank field; an empty vector gives an empty string.
std::string scoreLines(const std::vector<services::Score>& scores) {
    std::string out;
    int i = 0;
    for (const services::Score& s : scores)
        out += std::to_string(i++) + ", " + std::to_string(s.rank) + ", " + std::to_string(s.value) + ", " + s.userId +
               ", " + s.date + "\n";
    return out;
}
}  // namespace

void Test::describe(eng::TypeBuilder<Test>& t) { t.field("log", &Test::log); }

// The order here is the order on screen, and the index is the row passed to buttonRect. A name
// added here also needs a branch in press, otherwise clicking it does nothing.
const std::vector<std::string>& Test::buttonNames() {
    static const std::vector<std::string> names = {
        "ClearLog", "Login", "Logout", "SaveCloud", "LoadCloud", "DeleteCloud", "ShowAchievementUI",
        "UnlockAchievement_one", "UnlockAchievement_two", "IncrementAchievement_three", "ShowAllLeaderboardUI",
        "ShowTargetLeaderboardUI_num", "ReportLeaderboard_num", "LoadAllLeaderboardArray_num",
        "LoadCustomLeaderboardArray_num", "IncrementEvent_event", "LoadEvent_event", "LoadAllEvent"};
    return names;
}

// Rows stack without gaps, in pixels whatever the screen size: row 2 starts at y = 2 × 18 × 3 =
// 108 and is 570 wide and 54 high.
eng::Vec4 Test::buttonRect(int row) {
    return {0, row * kRowHeight * kScale, kRowWidth * kScale, kRowHeight * kScale};
}

void Test::onCreate() {
    auto text = [&](const std::string& name, int order) {
        eng::SceneObject& o = world().createObject(name, &object());
        eng::UiText& t = o.addComponent<eng::UiText>();
        t.alignment = 0;
        t.order = order;
        return eng::Ref<eng::UiText>(&t);
    };
    // buttons_ must keep the order of buttonNames, because pass pairs a label with its row by
    // index.
    for (const std::string& name : buttonNames()) {
        buttons_.push_back(text(name, 50));
        buttons_.back()->text = name;
    }
    label_ = text("LOG", 50);
    screen_ = text("PLATFORM_SCREEN", 50);
}

void Test::onFrame() {
    const eng::Input& in = world().input();
    // A click counts on the frame the pointer is released; on other frames pass gets no position
    // and just refreshes the layout and texts.
    pass(in.pointerReleased() ? std::optional<eng::Vec2>(in.pointerPosition()) : std::nullopt);
}

void Test::pass(std::optional<eng::Vec2> click) {
    const float w = static_cast<float>(world().screen().width), h = static_cast<float>(world().screen().height);
    auto place = [&](eng::UiText& t, eng::Vec4 px, float fontSize) {
        // Text rectangles are fractions of the screen with y running upward, so the pixel y is
        // flipped. On a screen 1080 high, row 0 (y 0, height 54) gets a lower edge of 1 - 54 /
        // 1080 = 0.95 and a height of 0.05.
        t.rect = {px.x / w, 1 - (px.y + px.w) / h, px.z / w, px.w / h};
        t.fontSize = fontSize;
    };
    const auto& names = buttonNames();
    for (int row = 0; row < static_cast<int>(names.size()); ++row) {
        const eng::Vec4 r = buttonRect(row);
        if (row < static_cast<int>(buttons_.size()) && buttons_[row]) place(*buttons_[row], r, 12 * kScale);
        // The far edges are excluded, so a click on a shared border belongs to one row: y = 54
        // presses row 1, not row 0.
        if (click && click->x >= r.x && click->x < r.x + r.z && click->y >= r.y && click->y < r.y + r.w) press(names[row]);
    }
    // The log and the platform screen share the height left under the buttons. With 18 names the
    // buttons take 972 pixels, so a screen 1080 high leaves 54 for each. The log label is
    // refreshed after the clicks are handled, so text written during press shows in the same pass.
    const float top = names.size() * kRowHeight * kScale;
    if (label_) {
        place(*label_, {0, top, w, (h - top) / 2}, 8 * kScale);
        if (label_->text != log) label_->text = log;  // no copy a frame while nothing changes
    }
    if (screen_) {
        place(*screen_, {0, top + (h - top) / 2, w, (h - top) / 2}, 8 * kScale);
        static const std::string none;
        GameManager* m = GameManager::instance.get();
        const std::string& shown = m ? m->client().screen() : none;
        if (screen_->text != shown) screen_->text = shown;
    }
}

void Test::press(const std::string& name) {
    using services::boolText;
    // Handled before the manager is looked up, so the log can be cleared even when there is no
    // GameManager.
    if (name == "ClearLog") {
        log.clear();
        return;
    }
    GameManager* m = GameManager::instance.get();
    if (!m) return;
    std::shared_ptr<services::GamesPlatform> p = m->clientPtr();
    const services::PlatformIds& ids = m->ids();
    eng::Ref<Test> me = self();
    // Callbacks reach the panel through a Ref that is tested before the write, not through a bare
    // this, because they may run after press has returned. Each write replaces the whole log, so
    // the latest answer is the one shown.
    auto write = [me](std::string text) {
        if (me) me->log = std::move(text);
    };
    auto flag = [write](bool ok) { write(boolText(ok)); };
    if (name == "Login") {
        // The user is read inside the callback, so the line describes the user as of the answer.
        // Capturing p keeps the client alive as long as the callback exists.
        p->authenticate([write, p](bool ok, std::string) {
            const services::LocalUser u = p->localUser();
            write(std::string(boolText(ok)) + ", " + u.name + ", " + u.id + ", " + u.state + ", " + boolText(u.underage));
        });
    } else if (name == "Logout") {
        // signOut is given no callback, so the log keeps its text; the calls that open
        // achievements or leaderboards and incrementEvent are silent in the same way.
        p->signOut();
    } else if (name == "SaveCloud") {
        p->saveEntry(kEntry, "want data", flag);
    } else if (name == "LoadCloud") {
        p->loadEntry(kEntry, [write](bool ok, std::string text) { write(std::string(boolText(ok)) + ", " + text); });
    } else if (name == "DeleteCloud") {
        p->deleteEntry(kEntry, flag);
    } else if (name == "ShowAchievementUI") {
        p->showAchievements();
    } else if (name == "UnlockAchievement_one") {
        p->unlockAchievement(ids.achievement_one, flag);
    } else if (name == "UnlockAchievement_two") {
        p->unlockAchievement(ids.achievement_two, flag);
    } else if (name == "IncrementAchievement_three") {
        p->incrementAchievement(ids.achievement_three, 1, flag);
    } else if (name == "ShowAllLeaderboardUI") {
        p->showAllLeaderboards();
    } else if (name == "ShowTargetLeaderboardUI_num") {
        p->showLeaderboard(ids.leaderboard_num);
    } else if (name == "ReportLeaderboard_num") {
        p->reportScore(ids.leaderboard_num, 1000, flag);
    } else if (name == "LoadAllLeaderboardArray_num") {
        p->loadScores(ids.leaderboard_num, [write](std::vector<services::Score> s) { write(scoreLines(s)); });
    } else if (name == "LoadCustomLeaderboardArray_num") {
        p->loadCustomScores(ids.leaderboard_num, 10, true, services::TimeSpan::Daily,
                            [write](bool ok, std::vector<services::Score> s) {
                                // The result stands on a line of its own above the scores, so an
                                // answer with no scores still leaves something in the log.
                                write(std::string(boolText(ok)) + "\n" + scoreLines(s));
                            });
    } else if (name == "IncrementEvent_event") {
        p->incrementEvent(ids.event_event, 1);
    } else if (name == "LoadEvent_event") {
        p->loadEvent(ids.event_event, [write](bool ok, services::EventCount e) {
            write(std::string(boolText(ok)) + ", " + e.name + ", " + std::to_string(e.count));
        });
    } else if (name == "LoadAllEvent") {
        p->loadAllEvents([write](bool ok, std::vector<services::EventCount> all) {
            std::string out = std::string(boolText(ok)) + "\n";
            for (const auto& e : all) out += e.name + ", " + std::to_string(e.count) + "\n";
            write(out);
        });
    }
}
