// The scene and template reader: any file is either refused (logged, the
// current scene stays) or built and run for a few frames. The input is both
// the scene "FUZZ" and the template "FUZZ_T", so it can name itself, and the
// game's own templates are there to be named too.
#include <cstddef>
#include <cstdint>

#include "engine/engine.h"
#include "fuzz/fuzz_util.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::filesystem::path root = [] {
        fuzz::quietLog();
        const std::filesystem::path r = fuzz::scratch("scene");
        std::filesystem::create_directories(r / "scenes");
        std::filesystem::create_directories(r / "templates");
        std::filesystem::create_directories(r / "data");
        fuzz::writeFile(r / "scenes" / "BASE.json", R"({"objects": [{"name": "BASE"}]})");
        return r;
    }();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    fuzz::writeFile(root / "scenes" / "FUZZ.json", input);
    fuzz::writeFile(root / "templates" / "FUZZ_T.json", input);

    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, root};
    s.dataDir = root / "data";
    eng::World world(s);
    game::registerComponents(world.registry());
    FUZZ_CHECK(world.loadSceneNow("BASE"));
    if (!world.loadSceneNow("FUZZ")) {
        FUZZ_CHECK(world.activeSceneName() == "BASE" && world.find("BASE"));
        return 0;
    }
    FUZZ_CHECK(world.activeSceneName() == "FUZZ");
    for (int i = 0; i < 4; ++i) world.frame(1.0f / 60.0f);
    return 0;
}
