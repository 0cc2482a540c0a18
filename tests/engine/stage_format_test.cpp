// Templates placed with overrides: a mirrored copy, a descendant's fields set by
// path, an unpacked kit, references by path, and the mistakes a stage author makes.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/probe.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, as an ofstream does not. The stream is a temporary that closes
// at the end of its statement, so the text is fully on disk before a world reads it.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A wing with a tilted arm and a tip; the arm's probe aims at the tip inside the template.
const char* kWing = R"({"name": "WING", "children": [
    {"name": "ARM", "position": [-2, 0.5, 1], "rotation": [10, 30, 20],
     "components": [{"type": "Probe", "label": "arm", "target": "#tip"}],
     "children": [{"name": "TIP", "id": "tip", "position": [1.5, 0, 0.5], "rotation": [0, -40, 5],
                   "scale": [1, 2, 1], "components": [{"type": "Probe", "label": "tip", "value": 1}]}]}]})";

// A folder of roots, as a stage's furniture is.
const char* kKit = R"({"name": "KIT", "children": [
    {"name": "KIT_A", "components": [{"type": "Probe", "label": "a", "value": 1}]},
    {"name": "KIT_B", "children": [{"name": "INNER", "components": [{"type": "Probe", "label": "inner"}]}]}]})";

// Scenes are catalogued when the world is made: write them first.
std::unique_ptr<eng::World> worldWith(const fs::path& root) {
    write(root / "templates" / "WING.json", kWing);
    write(root / "templates" / "KIT.json", kKit);
    // BUSY and SHIFTED serve the unpack refusals. Unpacking leaves out the template's root, so a
    // component on that root (BUSY) or an offset of it (SHIFTED, z = 5) would have nowhere to go.
    write(root / "templates" / "BUSY.json",
          R"({"name": "BUSY", "components": [{"type": "Probe"}], "children": [{"name": "C"}]})");
    write(root / "templates" / "SHIFTED.json",
          R"({"name": "SHIFTED", "position": [0, 0, 5], "children": [{"name": "C"}]})");
    eng::WorldSettings s;
    // The world sees the shared test assets and this test's own root together.
    s.assetRoots = {std::string(SKY_TEST_DIR) + "/assets", root};
    s.dataDir = root / "data";
    auto w = std::make_unique<eng::World>(s);
    // Probe has to be registered before a scene is loaded, since the templates name it as a
    // component type.
    w->registry().add<probe::Probe>("Probe");
    return w;
}

// Compares with a tolerance, because world positions and axes pass through several rotations and
// seldom match to the last bit.
void expectNear(const eng::Vec3& a, const eng::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Reflects in the plane x = 0. That plane passes through the origin, so the same flip is right for
// points and for directions.
eng::Vec3 flipX(eng::Vec3 v) { return {-v.x, v.y, v.z}; }

}  // namespace

TEST(StageFormat, MirroredSetAndUnpackedInstancesBuildWhatTheyDescribe) {
    const fs::path root = testdirs::fresh("stage_format");
    // A "set" key is a path of child names with the component type last: KIT_B/INNER/Probe means
    // the Probe on INNER below KIT_B. LEFT and RIGHT both stand at x = 0, on the mirror plane.
    // Placed at any other x, their world positions would no longer be reflections of each other
    // and the comparison below would fail.
    write(root / "scenes" / "PLACED.json", R"({"objects": [
        {"template": "KIT", "unpack": true, "set": {"KIT_A/Probe": {"value": 5}, "KIT_B/INNER/Probe": {"label": "set"}}},
        {"template": "WING", "name": "LEFT", "position": [0, 0, 10]},
        {"template": "WING", "name": "RIGHT", "mirror": "x", "position": [0, 0, 10], "set": {"ARM/TIP/Probe": {"value": 7}}},
        {"name": "USER", "components": [{"type": "Probe", "label": "user", "target": "/RIGHT/ARM/TIP", "peer": "/KIT_A"}]}
    ]})");
    auto w = worldWith(root);
    ASSERT_TRUE(w->loadSceneNow("PLACED"));

    // The kit's children are roots of the scene; its folder is gone.
    eng::SceneObject* a = w->find("KIT_A");
    // ASSERT, because the pointer is dereferenced right after and again at the end of the test.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(w->find("KIT"), nullptr);
    EXPECT_EQ(a->getComponent<probe::Probe>()->value, 5);
    EXPECT_EQ(w->find("INNER")->getComponent<probe::Probe>()->label, "set");
    // The template itself keeps its values for the next stage.
    EXPECT_EQ(w->findTemplate("KIT")->findChild("KIT_A")->getComponent<probe::Probe>()->value, 1);

    // The mirrored wing is the left one reflected across x = 0, with no negative scale.
    for (const char* path : {"ARM", "ARM/TIP"}) {
        SCOPED_TRACE(path);
        const eng::Transform& l = w->find("LEFT")->findChild(path)->transform();
        const eng::Transform& r = w->find("RIGHT")->findChild(path)->transform();
        // For ARM, the local position (-2, 0.5, 1) under a root at z = 10 gives (-2, 0.5, 11) on
        // the left, so the right one must be at (2, 0.5, 11). ARM/TIP checks that the flip also
        // holds below a tilted parent.
        expectNear(r.position(), flipX(l.position()));
        // Axes are compared instead of quaternions, since q and -q are the same rotation and would
        // look different.
        expectNear(r.forward(), flipX(l.forward()));
        expectNear(r.up(), flipX(l.up()));
        expectNear(r.lossyScale(), l.lossyScale());
    }
    eng::SceneObject* rightTip = w->find("RIGHT")->findChild("ARM/TIP");
    EXPECT_EQ(rightTip->getComponent<probe::Probe>()->value, 7);
    // The override given to RIGHT must not reach the other copy of the same template, which keeps
    // the template's 1.
    EXPECT_EQ(w->find("LEFT")->findChild("ARM/TIP")->getComponent<probe::Probe>()->value, 1);
    // The template's own reference lands in the copy; a path reference finds the object named.
    EXPECT_EQ(w->find("RIGHT")->findChild("ARM")->getComponent<probe::Probe>()->target.get(), rightTip);
    auto* user = w->find("USER")->getComponent<probe::Probe>();
    // The path starts at the scene's roots and goes down by object name, not by template name:
    // RIGHT is what the instance was called.
    EXPECT_EQ(user->target.get(), rightTip);
    // For a field that refers to a Probe, the path names the object and the reference lands on its
    // component. KIT_A can be named as a root only because its kit was unpacked.
    EXPECT_EQ(user->peer.get(), a->getComponent<probe::Probe>());
}

TEST(StageFormat, MistakesFailTheLoadWithTheirPlaceAndTheSceneStays) {
    const fs::path root = testdirs::fresh("stage_format_errors");
    struct Case {
        const char* block;
        const char* expect;
    };
    // Each block holds one mistake, and the expected text must point at it. For ARM/TOE/Probe the
    // last part is the component, so the message names the child path ARM/TOE. /WING/ARM fails
    // because these scenes have no object called WING, only a template of that name.
    const Case cases[] = {
        {R"({"template": "WING", "mirorr": "x"})", "unknown key 'mirorr'"},
        {R"({"template": "WING", "mirror": "y"})", "\"mirror\" must be \"x\""},
        {R"({"name": "PLAIN", "mirror": "x"})", "\"mirror\" applies to a template instance only"},
        {R"({"name": "PLAIN", "unpack": true})", "\"unpack\" applies to a template instance only"},
        {R"({"template": "WING", "set": {"ARM/TOE/Probe": {"value": 1}}})", "\"set\": no child 'ARM/TOE'"},
        {R"({"template": "WING", "set": {"ARM/Collider": {"size": [1, 1, 1]}}})", "'ARM' has no component 'Collider'"},
        {R"({"template": "WING", "set": {"ARM/Probe": {"valeu": 1}}})", "Probe has no field 'valeu'"},
        {R"({"template": "WING", "set": {"ARM/Probe": {"value": "high"}}})", "Probe.value: expected a number"},
        {R"({"template": "WING", "set": ["ARM/Probe"]})", "\"set\" must map"},
        {R"({"template": "KIT", "unpack": true, "position": [1, 0, 0]})", "\"position\" has nothing to act on"},
        {R"({"template": "KIT", "unpack": "yes"})", "\"unpack\" must be true or false"},
        {R"({"template": "BUSY", "unpack": true})", "components of its own cannot be unpacked"},
        {R"({"template": "SHIFTED", "unpack": true})", "away from its origin cannot be unpacked"},
        {R"({"name": "U", "components": [{"type": "Probe", "target": "/WING/ARM"}]})", "no object at '/WING/ARM'"},
        {R"({"name": "U", "components": [{"type": "Probe", "target": "/"}]})", "no object at '/'"},
    };
    write(root / "scenes" / "GOOD.json", R"({"objects": [{"template": "WING", "name": "GOOD"}]})");
    // Case i becomes scene BAD_i, with the block as the only entry of its objects array. The loop
    // below counts n through the same array in the same order, which is what pairs each file with
    // its message.
    for (size_t i = 0; i < std::size(cases); ++i)
        write(root / "scenes" / ("BAD_" + std::to_string(i) + ".json"),
              std::string(R"({"objects": [)") + cases[i].block + "]}");
    auto w = worldWith(root);
    ASSERT_TRUE(w->loadSceneNow("GOOD"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const std::string scene = "BAD_" + std::to_string(n++);
        // A new capture for each case, so a message from an earlier one cannot satisfy the checks.
        eng::LogCapture log;
        EXPECT_FALSE(w->loadScene(scene));
        // The refusal was already returned by loadScene. The frame is run so that a load queued in
        // spite of it would take effect and show in the scene checks below.
        w->frame(0.02f);
        EXPECT_TRUE(log.contains(c.expect)) << log.text();
        EXPECT_TRUE(log.contains("loadScene '" + scene + "' failed")) << log.text();
        EXPECT_EQ(w->activeSceneName(), "GOOD");
        EXPECT_NE(w->find("GOOD"), nullptr);
    }
}
