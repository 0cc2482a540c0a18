// Template files that are hostile: including themselves, nested too deep or
// too wide, or named like a path out of the asset folders.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/probe.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The folders are made first because ofstream does not create them. The stream is a temporary, so
// the file is flushed and closed when the statement ends, before a world reads it.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// The name is pasted in unescaped, so it must not hold characters that JSON needs escaped.
std::string instanceOf(const std::string& name) { return R"({"template": ")" + name + R"("})"; }

// With zero copies the children list is empty, which is how the chains below end.
std::string templateWithChildren(const std::string& name, const std::string& child, int copies) {
    std::string kids;
    for (int i = 0; i < copies; ++i) kids += (i ? "," : "") + instanceOf(child);
    return R"({"name": ")" + name + R"(", "children": [)" + kids + "]}";
}

}  // namespace

TEST(Templates, HostileTemplatesFailTheLoadWithALoggedReasonAndTheSceneStays) {
    const fs::path root = testdirs::fresh("hostile_templates");
    write(root / "templates" / "SELF.json", templateWithChildren("SELF", "SELF", 1));
    write(root / "templates" / "LOOP_A.json", templateWithChildren("LOOP_A", "LOOP_B", 1));
    write(root / "templates" / "LOOP_B.json", templateWithChildren("LOOP_B", "LOOP_A", 1));
    // DEEP_0 includes DEEP_1 and so on up to DEEP_39, which gets zero copies, so DEEP_40 is never
    // named and the chain ends without a loop.
    for (int i = 0; i < 40; ++i)
        write(root / "templates" / ("DEEP_" + std::to_string(i) + ".json"),
              templateWithChildren("DEEP", "DEEP_" + std::to_string(i + 1), i < 39 ? 1 : 0));
    for (int i = 0; i < 8; ++i)  // ten copies of the next, eight deep: 10^8 objects if nothing stops it
        write(root / "templates" / ("BOMB_" + std::to_string(i) + ".json"),
              templateWithChildren("BOMB", "BOMB_" + std::to_string(i + 1), i < 7 ? 10 : 0));
    // This file really exists, so the path case is refused for where it points and not because
    // there is nothing to open.
    write(fs::temp_directory_path() / "aerowake_outside.json", R"({"name": "OUTSIDE"})");
    struct Case {
        const char* scene;
        std::string objects;
        const char* expect;
    };
    // The expected texts are fragments of the log, and the depth and count ones leave out the
    // number, so a bound can change without touching them. The last case goes through a
    // component's "$" reference instead of a placed child. Its path leads back to SELF.json, which
    // exists, so it is the form of the name that must be refused.
    const Case cases[] = {
        {"USES_SELF", instanceOf("SELF"), "template 'SELF' includes itself: SELF -> SELF"},
        {"USES_LOOP", instanceOf("LOOP_A"), "includes itself: LOOP_A -> LOOP_B -> LOOP_A"},
        {"USES_DEEP", instanceOf("DEEP_0"), "templates nested deeper than"},
        {"USES_BOMB", instanceOf("BOMB_0"), "objects in one load"},
        {"USES_PATH", instanceOf("../../../../../../../../" + (fs::temp_directory_path() / "aerowake_outside").string()),
         "not found under any asset root"},
        {"USES_REF_PATH", R"({"name": "o", "components": [{"type": "Probe", "target": "$../templates/SELF"}]})",
         "not found under any asset root"},
    };
    for (const Case& c : cases) write(root / "scenes" / (std::string(c.scene) + ".json"), R"({"objects": [)" + c.objects + "]}");
    eng::WorldSettings s;
    // ENGINE_B is not written here and comes from the first root; the files written above come
    // from the second.
    s.assetRoots = {std::string(SKY_TEST_DIR) + "/assets", root};
    s.dataDir = root / "data";
    eng::World w(s);
    w.registry().add<probe::Probe>("Probe");
    ASSERT_TRUE(w.loadSceneNow("ENGINE_B"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new capture for each case keeps a reason logged by one case from satisfying the next.
        eng::LogCapture log;
        EXPECT_FALSE(w.loadScene(c.scene));
        // An accepted loadScene takes effect in a later frame, so a frame is run to show that the
        // refused one left nothing waiting.
        w.frame(0.02f);
        EXPECT_TRUE(log.contains(c.expect)) << log.text();
        EXPECT_TRUE(log.contains(std::string("loadScene '") + c.scene + "' failed")) << log.text();
        EXPECT_EQ(w.activeSceneName(), "ENGINE_B");
        EXPECT_NE(w.find("B_ROOT"), nullptr);
    }
    EXPECT_EQ(w.findTemplate("DEEP_30"), w.findTemplate("DEEP_30"));  // a chain within the bound loads
    // Two nulls would pass the comparison above, so this check gives it meaning. DEEP_30 to
    // DEEP_39 is ten levels, and it must load even after DEEP_0 was refused.
    EXPECT_NE(w.findTemplate("DEEP_30"), nullptr);
}

TEST(Templates, SceneLoadAskedForByACreationHookDuringAnInstallLoads) {
    const fs::path root = testdirs::fresh("hop_scenes");
    write(root / "scenes" / "HOP.json", R"({"objects": [{"name": "HOPPER", "components": [{"type": "Hop"}]}]})");
    struct Hop : eng::Component {
        // This runs while HOP is still being installed, so the request must neither replace HOP
        // halfway nor be lost when the install finishes.
        void onCreate() override { world().loadScene("ENGINE_B"); }
    };
    eng::WorldSettings s;
    s.assetRoots = {std::string(SKY_TEST_DIR) + "/assets", root};
    s.dataDir = root / "data";
    eng::World w(s);
    w.registry().add<probe::Probe>("Probe");
    w.registry().add<Hop>("Hop");
    ASSERT_TRUE(w.loadScene("HOP"));
    w.frame(0.02f);
    // The first frame installs HOP and the hook's request waits; the second frame carries it out.
    EXPECT_EQ(w.activeSceneName(), "HOP");
    w.frame(0.02f);
    EXPECT_EQ(w.activeSceneName(), "ENGINE_B");
    EXPECT_NE(w.find("B_ROOT"), nullptr);
    EXPECT_EQ(w.find("HOPPER"), nullptr);
}

// The bound counts each object one load makes once: a template's own objects in its
// own first load, the copies a scene places in that scene, and the copies a scene
// keeps ahead for the references its fields hold in that scene too.
TEST(Templates, TheObjectBoundCountsEachObjectOfALoadOnceKeptCopiesIncluded) {
    const fs::path root = testdirs::fresh("load_bound");
    // Makes children + 1 objects, since the root counts too: 30001 for BIG and 200 for each small
    // template.
    auto plain = [](const std::string& name, int children) {
        std::string kids;
        for (int i = 0; i < children; ++i) kids += i ? R"(,{"name": "c"})" : R"({"name": "c"})";
        return R"({"name": ")" + name + R"(", "children": [)" + kids + "]}";
    };
    write(root / "templates" / "BIG.json", plain("BIG", 30000));  // over half the bound
    for (const char* small : {"SMALL_A", "SMALL_B", "SMALL_C"}) write(root / "templates" / (std::string(small) + ".json"), plain(small, 199));
    // Each mention in the targets list needs its own kept copy, so naming a template 200 times
    // asks for 200 copies.
    auto naming = [](const std::string& name, int times) {  // one launcher naming a template `times` times
        std::string refs;
        for (int i = 0; i < times; ++i) refs += (i ? ",\"$" : "\"$") + name + "\"";
        return R"({"name": "GUN_)" + name + R"(", "components": [{"type": "Probe", "targets": [)" + refs + "]}]}";
    };
    struct Case {
        const char* scene;
        std::string objects;
        bool loads;
        size_t keptBig, keptSmallA;
    };
    // Order matters, because kept copies outlive the scene that asked for them. The 200 of SMALL_A
    // come from the third case and must still be 200 after the two failures, not 250. The sums are
    // 200 x 200 = 40000, which loads, and 256 x 200 = 51200, which does not. In the last case B
    // and C come to 40000 and A's 250 copies push it over.
    const Case cases[] = {
        {"PLACES_BIG", instanceOf("BIG"), true, 0, 0},
        {"PLACES_AND_NAMES_BIG", instanceOf("BIG") + "," + naming("BIG", 1), false, 0, 0},
        {"NAMES_SMALL_200", naming("SMALL_A", 200), true, 0, 200},  // 200 copies of 200 objects
        {"NAMES_SMALL_256", naming("SMALL_B", 256), false, 0, 200},
        {"NAMES_THREE_SMALL", naming("SMALL_B", 100) + "," + naming("SMALL_C", 100) + "," + naming("SMALL_A", 250), false, 0, 200},
    };
    for (const Case& c : cases) write(root / "scenes" / (std::string(c.scene) + ".json"), R"({"objects": [)" + c.objects + "]}");
    eng::WorldSettings s;
    s.assetRoots = {std::string(SKY_TEST_DIR) + "/assets", root};
    s.dataDir = root / "data";
    eng::World w(s);
    w.registry().add<probe::Probe>("Probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Every case starts from ENGINE_B, so a failed load has a known scene to stay in.
        ASSERT_TRUE(w.loadSceneNow("ENGINE_B"));
        eng::LogCapture log;
        EXPECT_EQ(w.loadSceneNow(c.scene), c.loads) << log.text();
        if (!c.loads) {
            EXPECT_TRUE(log.contains("objects in one load")) << log.text();
            EXPECT_EQ(w.activeSceneName(), "ENGINE_B");
            EXPECT_NE(w.find("B_ROOT"), nullptr);
        }
        EXPECT_EQ(w.keptCopies(*w.findTemplate("BIG")), c.keptBig);
        EXPECT_EQ(w.keptCopies(*w.findTemplate("SMALL_A")), c.keptSmallA);
    }
}
