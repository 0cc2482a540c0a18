#pragma once
// A stage scene flown headless for the end-of-stage tests: the clear panel, the
// failure panel, the pause and sound buttons and the menu buttons are laid out
// in front of a camera at the origin looking along +z.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "data/pp_nomar.h"
#include "stage/mission_clear.h"
#include "stage/pp_ctrl.h"
#include "tests/game_world.h"

namespace cleartest {

using Kind = eng::InputEvent::Kind;

// Screen pixels of the buttons of the stage scenes (depth 10, 103.92 pixels per unit).
inline constexpr eng::Vec2 kPauseButton{292, 288};
inline constexpr eng::Vec2 kSoundButton{84, 288};
inline constexpr eng::Vec2 kNextButton{292, 600};
inline constexpr eng::Vec2 kReplayButton{292, 912};
inline constexpr eng::Vec2 kEmptySky{500, 1100};

// Any object of the scene by name, active or not.
inline eng::SceneObject* objectNamed(eng::World& w, std::string_view name) {
    eng::SceneObject* found = nullptr;
    w.forEachObject([&](eng::SceneObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

struct Stage {
    std::unique_ptr<eng::World> w;
    std::shared_ptr<eng::ScriptedInput> finger = std::make_shared<eng::ScriptedInput>();

    // hard: the record's difficulty is 1 before the stage values are computed.
    Stage(const std::string& name, const std::string& scene = "A_STAGE_10", bool hard = false, bool keepData = false)
        : w(gametest::makeWorld(name, keepData)) {
        w->setInputSource(finger);
        if (!w->loadSceneNow(scene)) throw std::runtime_error("scene " + scene + " did not load");
        record().Stage_difficulty = hard ? 1 : 0;
        levels().EP_LEVEL();
        gametest::frames(*w, 1);
    }

    data::PlayerData& record() const { return *data::record(); }
    EP_LV_MANAGER& levels() const { return *EP_LV_MANAGER::instance; }
    MISSION_CLEAR& clear() const { return *objectNamed(*w, "MISSION_CLEAR")->getComponent<MISSION_CLEAR>(); }
    PP_ENERGY& plane() const { return *gametest::componentOn<PP_ENERGY>(*w, "PLAYER_PLANE_0(Clone)"); }
    PP_NOMAR& selection() const { return *gametest::componentOn<PP_NOMAR>(*w, "PP_NOMAL"); }
    PP_CTRL& steering() const { return *gametest::componentOn<PP_CTRL>(*w, "PLAYER_CTRL"); }
    bool shown(std::string_view name) const { return objectNamed(*w, name)->activeInHierarchy(); }

    void activateClear() { objectNamed(*w, "MISSION_CLEAR")->setActive(true); }
    void activateFailure() { objectNamed(*w, "DEAD_PANNEL")->setActive(true); }

    // The record as the file holds it now.
    data::PlayerData saved() const {
        std::optional<std::string> text = w->storage().readText("save");
        EXPECT_TRUE(text) << "no save file";
        std::optional<data::PlayerData> r = text ? data::recordFromJson(*text, nullptr) : std::nullopt;
        EXPECT_TRUE(r);
        return r ? *r : data::PlayerData{};
    }

    void tap(std::uint64_t frame, eng::Vec2 at) {
        finger->add(frame, {Kind::PointerDown, at, eng::Key::Space});
        finger->add(frame + 1, {Kind::PointerUp, at, eng::Key::Space});
    }
    void runTo(std::uint64_t frame) {
        while (w->time().frame < frame) w->frame(gametest::kFrame);
    }
    // Game seconds, at 60 frames per second whatever the time scale.
    void runFor(float seconds) {
        const double until = w->time().time + seconds;
        while (w->time().time < until) w->frame(gametest::kFrame);
    }
};

}  // namespace cleartest
