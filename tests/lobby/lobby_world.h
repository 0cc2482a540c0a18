#pragma once
// A headless world on the boot or lobby scene over a prepared save, and a finger
// that taps and swipes scene objects where the camera shows them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/player_data.h"
#include "engine/engine.h"
#include "tests/game_world.h"

namespace lobbytest {

// The save holds a new record with `fields` applied; no save at all when fields is null.
inline std::unique_ptr<eng::World> worldOn(const std::string& testName, const std::string& scene,
                                           const eng::Json& fields = eng::Json::object()) {
    auto w = gametest::makeWorld(testName);
    if (!fields.is_null()) {
        data::PlayerData r = data::initialRecord();
        std::string error;
        EXPECT_TRUE(data::applyRecordJson(fields, r, &error)) << error;
        EXPECT_TRUE(w->storage().writeText("save", data::recordToJson(r)));
    }
    EXPECT_TRUE(w->loadSceneNow(scene));
    return w;
}

inline data::PlayerData savedRecord(eng::World& w) {
    auto text = w.storage().readText("save");
    EXPECT_TRUE(text.has_value());
    std::string error;
    auto r = data::recordFromJson(text.value_or("{}"), &error);
    EXPECT_TRUE(r.has_value()) << error;
    return r.value_or(data::PlayerData{});
}

inline void runFor(eng::World& w, float seconds) {
    const double until = w.time().time + seconds;
    while (w.time().time < until - 1e-6) w.frame(gametest::kFrame);
}

// Scripted pointer events relative to the world's next frame.
class Finger {
public:
    explicit Finger(eng::World& w) : w_(w), input_(std::make_shared<eng::ScriptedInput>()) { w.setInputSource(input_); }

    eng::Vec2 pixelOf(const std::string& name) const {
        eng::SceneObject* o = w_.find(name);
        EXPECT_NE(o, nullptr) << name << " is not active";
        eng::Camera* cam = w_.mainCamera();
        if (!o || !cam) return {0, 0};
        const eng::Vec3 p = cam->worldToScreenPoint(o->transform().position());
        return {p.x, p.y};
    }
    // Press and release on the object, then a frame for what the release does.
    void tap(const std::string& name) { pressMoveRelease(pixelOf(name), pixelOf(name)); }
    void pressMoveRelease(eng::Vec2 from, eng::Vec2 to, int holdFrames = 1) {
        const std::uint64_t f = w_.time().frame + 1;
        add(f, eng::InputEvent::Kind::PointerDown, from);
        add(f + 1, eng::InputEvent::Kind::PointerMove, to);
        add(f + 1 + holdFrames, eng::InputEvent::Kind::PointerUp, to);
        gametest::frames(w_, holdFrames + 3);
    }
    // Held at `from`, jumps by dx pixels between the swipe's two samples, released later.
    void swipe(eng::Vec2 from, float dx) {
        const std::uint64_t f = w_.time().frame + 1;
        add(f, eng::InputEvent::Kind::PointerDown, from);
        add(f + 5, eng::InputEvent::Kind::PointerMove, {from.x + dx, from.y});
        add(f + 9, eng::InputEvent::Kind::PointerUp, {from.x + dx, from.y});
        gametest::frames(w_, 11);
    }

    // The back key (Escape on a desktop), then a frame for what it does.
    void escape() {
        const std::uint64_t f = w_.time().frame + 1;
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::KeyDown;
        e.key = eng::Key::Escape;
        input_->add(f, e);
        e.kind = eng::InputEvent::Kind::KeyUp;
        input_->add(f + 1, e);
        gametest::frames(w_, 3);
    }

private:
    void add(std::uint64_t frame, eng::InputEvent::Kind kind, eng::Vec2 at) {
        eng::InputEvent e;
        e.kind = kind;
        e.position = at;
        input_->add(frame, e);
    }
    eng::World& w_;
    std::shared_ptr<eng::ScriptedInput> input_;
};

}  // namespace lobbytest
