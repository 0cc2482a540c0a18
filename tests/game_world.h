#pragma once
// A headless world with every game component registered, the test asset root,
// and a fresh private storage directory per test and process.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "tests/temp_dir.h"

namespace gametest {

inline std::filesystem::path dataDirFor(const std::string& testName) {
    return testdirs::kept("game_" + testName);
}

// Leaves an existing data directory alone when keepData is set (a second "process" on the same files).
inline std::unique_ptr<eng::World> makeWorld(const std::string& testName, bool keepData = false) {
    eng::WorldSettings s;
    s.assetRoots = {std::string(SKY_ASSET_DIR), std::string(SKY_TEST_DIR "/assets")};
    s.dataDir = dataDirFor(testName);
    if (!keepData) std::filesystem::remove_all(s.dataDir);
    auto w = std::make_unique<eng::World>(s);
    game::registerComponents(w->registry());
    return w;
}

inline constexpr float kFrame = 1.0f / 60.0f;

inline void frames(eng::World& w, int n) {
    for (int i = 0; i < n; ++i) w.frame(kFrame);
}

template <class T>
T* componentOn(eng::World& w, const char* objectName) {
    eng::SceneObject* o = w.find(objectName);
    return o ? o->getComponent<T>() : nullptr;
}

// Kit shapes of one kind under root (itself included) that are on screen.
inline int shapesShown(eng::SceneObject& root, eng::UiShapeKind kind) {
    int n = 0;
    for (eng::UiShape* s : root.getComponentsInChildren<eng::UiShape>())
        if (s->kind() == kind && s->object().activeInHierarchy()) ++n;
    return n;
}

}  // namespace gametest
