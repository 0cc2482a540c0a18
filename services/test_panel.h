#pragma once
// The diagnostic panel: one button per platform operation the game knows, drawn
// anew each frame (scaled by 3 from the top-left corner) with the log beneath,
// and what the platform's own screen shows (a leaderboard, the achievements).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace services {
class GamesPlatform;
struct PlatformIds;
}  // namespace services

class Test : public eng::Component {
public:
    std::string log;

    static void describe(eng::TypeBuilder<Test>& t);
    void onCreate() override;
    void onFrame() override;

    // One pass: the buttons, then the label; `click` in screen pixels, origin top left.
    void pass(std::optional<eng::Vec2> click);
    static const std::vector<std::string>& buttonNames();
    // The pixel rectangle (x, y, width, height) of button `row`.
    static eng::Vec4 buttonRect(int row);
    void press(const std::string& name);  // what a click on that button does

private:
    eng::Ref<Test> self() { return eng::Ref<Test>(this); }
    std::vector<eng::Ref<eng::UiText>> buttons_;
    eng::Ref<eng::UiText> label_, screen_;
};
