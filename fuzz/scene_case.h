#pragma once
// One scene and template file through the reader, as the scene fuzz target and
// the field sweep both run it: either refused (logged, the scene before stays)
// or built and run a few frames. The input is both the scene "FUZZ" and the
// template "FUZZ_T", so it can name itself, and the game's own templates are
// there to be named too.
#include <string_view>

#include "engine/engine.h"
#include "fuzz/fuzz_util.h"
#include "game/game.h"

namespace fuzz {

// True when the file loaded and ran.
inline bool runSceneCase(std::string_view input) {
    static const std::filesystem::path root = [] {
        const std::filesystem::path r = scratch("scene");
        std::filesystem::create_directories(r / "scenes");
        std::filesystem::create_directories(r / "templates");
        std::filesystem::create_directories(r / "data");
        writeFile(r / "scenes" / "BASE.json", R"({"objects": [{"name": "BASE"}]})");
        return r;
    }();
    writeFile(root / "scenes" / "FUZZ.json", input);
    writeFile(root / "templates" / "FUZZ_T.json", input);

    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, root};
    s.dataDir = root / "data";
    eng::World world(s);
    game::registerComponents(world.registry());
    FUZZ_CHECK(world.loadSceneNow("BASE"));
    if (!world.loadSceneNow("FUZZ")) {
        FUZZ_CHECK(world.activeSceneName() == "BASE" && world.find("BASE"));
        return false;
    }
    FUZZ_CHECK(world.activeSceneName() == "FUZZ");
    for (int i = 0; i < 4; ++i) world.frame(1.0f / 60.0f);
    return true;
}

}  // namespace fuzz
