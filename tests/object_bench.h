#pragma once
// A game world with nothing loaded, for components tried on objects built in
// code: each object is made switched off, so its fields can be set before its
// creation and activation run.
#include <cmath>
#include <memory>
#include <string>

#include "tests/game_world.h"

namespace gametest {

struct ObjectBench {
    std::unique_ptr<eng::World> w;
    explicit ObjectBench(const std::string& name) : w(makeWorld(name)) {}

    eng::SceneObject& make(const char* name, eng::Vec3 at = {0, 0, 0}, eng::SceneObject* parent = nullptr) {
        eng::SceneObject& o = w->createObject(name, parent);
        o.setActive(false);
        o.transform().setPosition(at);
        return o;
    }
    eng::SceneObject& box(const char* name, eng::Vec3 at, eng::Vec3 size, const char* tag) {
        eng::SceneObject& o = make(name, at);
        o.setTag(tag);
        o.addComponent<eng::Collider>().size = size;
        return o;
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) w->frame(kFrame);
    }
};

}  // namespace gametest
