#pragma once
// A small stage flown headless: rig, steering, plane spawner with a plane and
// wing plane template, failure panel holder; helpers to drop objects onto the plane.
#include <string>

#include "stage/pp_energy.h"
#include "tests/game_world.h"

namespace playtest {

struct Stage {
    std::unique_ptr<eng::World> w;

    explicit Stage(const std::string& name, const std::string& record = R"({"PP_NUMBER":1,"MINI_PP_NUMBER":1})") : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->storage().writeText("save", record));
        EXPECT_TRUE(w->loadSceneNow("PLAY_STAGE"));
        gametest::frames(*w, 10);  // the planes are spawned 0.1 s after the start
    }
    eng::SceneObject* planeObject() const { return w->find("PLAYER_PLANE_0(Clone)"); }
    PP_ENERGY* plane() const {
        eng::SceneObject* p = planeObject();
        return p ? p->getComponent<PP_ENERGY>() : nullptr;
    }
    eng::Collider* planeCollider() const { return planeObject()->getComponent<eng::Collider>(); }
    // A copy of a template placed on the plane; it touches the plane at the next physics step.
    eng::SceneObject& dropOnPlane(const char* templateName) {
        eng::SceneObject* source = w->findTemplate(templateName);
        EXPECT_TRUE(source) << templateName;
        return w->spawn(*source, planeObject()->transform().position(), eng::Quat(1, 0, 0, 0));
    }
    // Seconds of game time at 60 frames per second.
    void run(float seconds) { gametest::frames(*w, static_cast<int>(seconds * 60.0f + 0.5f)); }
    // By name, active or not.
    eng::SceneObject* any(const std::string& name) const {
        eng::SceneObject* found = nullptr;
        w->forEachObject([&](eng::SceneObject& o) {
            if (!found && o.name() == name && !o.destroyed()) found = &o;
        });
        return found;
    }
    int count(const std::string& name) const {
        int n = 0;
        w->forEachObject([&](eng::SceneObject& o) {
            if (o.name() == name && !o.destroyed()) ++n;
        });
        return n;
    }
};

}  // namespace playtest
