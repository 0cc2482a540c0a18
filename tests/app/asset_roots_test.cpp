// Roots given with --assets are searched after the game's own: they add scenes
// and templates, never replace one the game has, and among themselves the one
// given first is searched first.
#include <gtest/gtest.h>

#include <fstream>

#include "app/headless.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A scene holding one object of the given name.
std::string sceneWith(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"("}]})";
}

}  // namespace

TEST(AssetRoots, ExtraRootsAddToTheGameButNeverReplaceIt) {
    const fs::path first = testdirs::fresh("roots_first"), second = testdirs::fresh("roots_second");
    write(first / "scenes/DEMO.json", sceneWith("IMPOSTOR"));
    write(first / "templates/PP_SHOT_01.json", R"({"name": "IMPOSTOR_SHOT"})");
    write(first / "scenes/EXTRA.json", sceneWith("FROM_FIRST"));
    write(first / "templates/EXTRA_T.json", R"({"name": "EXTRA_FROM_FIRST"})");
    write(second / "scenes/EXTRA.json", sceneWith("FROM_SECOND"));
    write(second / "scenes/ONLY_SECOND.json", sceneWith("FROM_SECOND"));

    app::Options o;
    o.dataDir = testdirs::fresh("roots_data");
    o.assetRoots = {first.string(), second.string()};
    auto w = app::makeWorld(o);

    ASSERT_TRUE(w->loadSceneNow("DEMO"));
    EXPECT_EQ(w->find("IMPOSTOR"), nullptr);
    EXPECT_NE(w->find("Main Camera"), nullptr);
    eng::SceneObject* shot = w->findTemplate("PP_SHOT_01");
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->name(), "IMPOSTOR_SHOT");

    ASSERT_TRUE(w->loadSceneNow("EXTRA"));
    EXPECT_NE(w->find("FROM_FIRST"), nullptr);
    ASSERT_TRUE(w->loadSceneNow("ONLY_SECOND"));
    EXPECT_NE(w->find("FROM_SECOND"), nullptr);
    ASSERT_NE(w->findTemplate("EXTRA_T"), nullptr);
    EXPECT_EQ(w->findTemplate("EXTRA_T")->name(), "EXTRA_FROM_FIRST");
}
