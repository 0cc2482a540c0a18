#pragma once
// A boss test scene flown headless, with helpers to reach inactive parts and
// to fly until something happens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "tests/game_world.h"

namespace bosstest {

struct BossScene {
    std::unique_ptr<eng::World> w;

    BossScene(const std::string& testName, const std::string& scene) : w(gametest::makeWorld(testName)) {
        EXPECT_TRUE(w->loadSceneNow(scene));
    }

    // "ROOT" or "ROOT/CHILD"; children are found whether active or not.
    eng::SceneObject* obj(const std::string& path) const {
        auto slash = path.find('/');
        for (auto& root : w->roots())
            if (root->name() == path.substr(0, slash))
                return slash == std::string::npos ? root.get() : root->findChild(path.substr(slash + 1));
        return nullptr;
    }
    bool active(const std::string& path) const {
        eng::SceneObject* o = obj(path);
        return o && o->activeInHierarchy();
    }
    void destroy(const std::string& path) {
        eng::SceneObject* o = obj(path);
        ASSERT_TRUE(o) << path;
        w->destroy(*o);
    }
    template <class T>
    T& boss(const std::string& path) const {
        eng::SceneObject* o = obj(path);
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no boss on " + path);
        return *c;
    }

    void frames(int n) { gametest::frames(*w, n); }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
    double now() const { return w->time().time; }
    // Flies until `done` holds and returns the game time then; a negative value when it never did.
    double until(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < std::lround(maxSeconds * 60); ++i) {
            frames(1);
            if (done()) return now();
        }
        return -1;
    }
};

}  // namespace bosstest
