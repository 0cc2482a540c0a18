/*
 * Loads small scene files into a probe world and checks what they turn into: objects, fields,
 * references, template copies and the JSON dump. The two load calls differ in timing: loadSceneNow
 * has swapped the scene when it returns, while loadScene only accepts or refuses, and the swap
 * waits for the end of the next frame. The failure tests lean on this: a good scene is loaded
 * first, a bad one is requested, and after a frame the good one must still be active.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/dump.h"
#include "engine/scene_loader.h"
#include "tests/engine/probe.h"
#include "tests/temp_dir.h"

using probe::Probe;

TEST(Scenes, FileBuildsObjectsFieldsReferencesAndTemplateInstances) {
    auto w = probe::makeWorld("scene_build");
    ASSERT_TRUE(w->loadSceneNow("ENGINE_A"));
    EXPECT_EQ(w->activeSceneName(), "ENGINE_A");
    auto* rig = w->find("MAIN_CTRL");
    ASSERT_TRUE(rig);
    auto* p = rig->getComponent<Probe>();
    EXPECT_FLOAT_EQ(p->value, 1.5f);
    EXPECT_EQ(p->target.get(), w->find("Main Camera"));
    // ASSERT rather than EXPECT, because the next line indexes element 1 and must not run on a
    // shorter list.
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1].get(), rig);
    EXPECT_NEAR(w->find("Main Camera")->transform().position().z, 4, 1e-5);
    // A null from find does not mean the object is absent: the parent's findChild on the next line
    // still reaches it.
    EXPECT_EQ(w->find("HINT"), nullptr);
    EXPECT_NE(rig->findChild("HINT"), nullptr);
    EXPECT_FLOAT_EQ(w->mainCamera()->fieldOfView, 50);

    auto* shot = w->find("shot_a");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->tag(), "PP_MISSLE");
    EXPECT_FLOAT_EQ(shot->getComponent<Probe>()->value, 9);  // the instance overrides the template
    EXPECT_EQ(shot->getComponent<Probe>()->label, "shot");
    // The template named itself, so its copy names itself.
    EXPECT_EQ(shot->getComponent<Probe>()->target.get(), shot);
    EXPECT_EQ(shot->findChild("FLAME")->getComponent<eng::Renderer>()->mesh, eng::MeshShape::Cone);
}

TEST(Scenes, LoadAtFrameEndKeepsSurvivorsAndUnknownNamesChangeNothing) {
    auto w = probe::makeWorld("scene_switch");
    ASSERT_TRUE(w->loadSceneNow("ENGINE_A"));
    // Held as Refs and not raw pointers, because the switch destroys the rig: a Ref then reads as
    // null, where a raw pointer would dangle.
    eng::Ref<eng::SceneObject> store(w->find("STORE")), rig(w->find("MAIN_CTRL"));
    eng::LogCapture log;
    EXPECT_FALSE(w->loadScene("A_STAGE_99"));
    EXPECT_TRUE(log.contains("A_STAGE_99"));
    w->frame(0.02f);
    EXPECT_EQ(w->activeSceneName(), "ENGINE_A");
    EXPECT_TRUE(rig);

    EXPECT_TRUE(w->loadScene("ENGINE_B"));
    EXPECT_TRUE(rig);  // not before the end of the frame
    w->frame(0.02f);
    EXPECT_EQ(w->activeSceneName(), "ENGINE_B");
    EXPECT_TRUE(rig == nullptr);
    EXPECT_TRUE(store);
    // The survivor has to be the very same object, so its address is compared and not just its
    // name.
    EXPECT_EQ(w->find("STORE"), store.get());
    EXPECT_NE(w->find("B_ROOT"), nullptr);
}

// A replay loads the same scene again; its run must not depend on how far the old
// scene had got into a physics step.
TEST(Scenes, ALoadedSceneStepsAsInAFreshWorldWhateverStepTheOldOneLeft) {
    // Runs ENGINE_A for one frame of 0.02 s plus the leftover, switches to ENGINE_B, and returns
    // the running total of b.step lines after each of six 0.015 s frames.
    auto stepsOfB = [](float leftover) {
        auto w = probe::makeWorld("scene_step_phase");
        EXPECT_TRUE(w->loadSceneNow("ENGINE_A"));
        w->frame(0.02f + leftover);
        EXPECT_TRUE(w->loadScene("ENGINE_B"));
        // The end of this short frame carries out the load. The journal is cleared after it, so
        // only later steps are counted.
        w->frame(0.001f);
        probe::journal().clear();
        std::vector<size_t> steps;
        for (int i = 0; i < 6; ++i) {
            w->frame(0.015f);
            steps.push_back(probe::linesOf("b.step").size());
        }
        return steps;
    };
    const std::vector<size_t> fresh = stepsOfB(0);
    // The counts fit a 0.02 s step: totals of 0.015, 0.030, 0.045, 0.060, 0.075 and 0.090 s give
    // 0, 1, 2, 3, 3 and 4 steps. Had 0.005 s been carried over from the old scene, the first frame
    // would already reach a step.
    EXPECT_EQ(fresh, (std::vector<size_t>{0, 1, 2, 3, 3, 4}));
    for (float leftover : {0.005f, 0.012f, 0.0199f}) EXPECT_EQ(stepsOfB(leftover), fresh) << "leftover " << leftover;
}

TEST(Scenes, BadFilesAreLoggedWithFileAndObjectAndTheCurrentSceneStays) {
    const std::filesystem::path root = testdirs::fresh("bad_scenes");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    struct Case {
        const char* name;
        std::string text;
        const char* expect;
    };
    // The brackets balance, so this is valid JSON and only its depth can get it refused.
    std::string deep = "{\"objects\":[" + std::string(200, '[') + std::string(200, ']') + "]}";
    const Case cases[] = {
        {"BAD_SYNTAX", "{\"objects\": [ {\"name\": \"x\",, } ]}", "not valid JSON"},
        {"BAD_TYPE", R"({"objects":[{"name":"obj1","components":[{"type":"NoSuchThing"}]}]})", "object 'obj1': unknown component type 'NoSuchThing'"},
        {"BAD_FIELD", R"({"objects":[{"name":"obj2","components":[{"type":"Probe","nope":1}]}]})", "object 'obj2': Probe has no field 'nope'"},
        {"BAD_VALUE", R"({"objects":[{"name":"obj3","components":[{"type":"Probe","value":"high"}]}]})", "Probe.value: expected a number"},
        {"BAD_REF", R"({"objects":[{"name":"obj4","components":[{"type":"Probe","target":"#ghost"}]}]})", "no object with id 'ghost'"},
        {"BAD_TEMPLATE", R"({"objects":[{"template":"NO_SUCH_TEMPLATE"}]})", "unknown template 'NO_SUCH_TEMPLATE'"},
        {"BAD_KEY", R"({"objects":[{"name":"obj5","colour":[1,0,0]}]})", "unknown key 'colour'"},
        {"BAD_DEEP", deep, "nesting deeper"},
        {"BAD_SHAPE", R"({"objects":{}})", "needs an \"objects\" array"},
    };
    for (const Case& c : cases) {
        std::ofstream(root / "scenes" / (std::string(c.name) + ".json")) << c.text;
    }
    eng::WorldSettings s;
    // ENGINE_B comes from the shared assets, the bad scenes from the temporary root.
    s.assetRoots = {std::string(SKY_TEST_DIR) + "/assets", root};
    s.dataDir = root / "data";
    eng::World w(s);
    w.registry().add<Probe>("Probe");
    ASSERT_TRUE(w.loadSceneNow("ENGINE_B"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        EXPECT_FALSE(w.loadScene(c.name));  // refused at the request, not silently at the frame's end
        EXPECT_FALSE(w.loadSceneNow(c.name));
        w.frame(0.02f);
        EXPECT_TRUE(log.contains(c.expect)) << log.text();
        EXPECT_TRUE(log.contains(c.name)) << log.text();
        EXPECT_EQ(w.activeSceneName(), "ENGINE_B");
        EXPECT_NE(w.find("B_ROOT"), nullptr);
    }
}

TEST(Scenes, DumpHoldsObjectsFieldsAndEngineState) {
    auto w = probe::makeWorld("scene_dump");
    ASSERT_TRUE(w->loadSceneNow("ENGINE_A"));
    w->time().timeScale = 0.1f;
    w->frame(0.02f);
    const eng::Json d = eng::dumpWorld(*w);
    EXPECT_EQ(d["scene"], "ENGINE_A");
    EXPECT_FLOAT_EQ(d["timeScale"].get<float>(), 0.1f);
    EXPECT_EQ(d["viewport"].size(), 4u);
    // Lookups here go by position, so an object added ahead of MAIN_CTRL in the scene shifts what
    // they hit.
    const eng::Json& rig = d["objects"][1];
    EXPECT_EQ(rig["name"], "MAIN_CTRL");
    EXPECT_EQ(rig["components"][0]["type"], "Probe");
    // A reference is dumped as the name of its target.
    EXPECT_EQ(rig["components"][0]["target"], "Main Camera");
    EXPECT_FLOAT_EQ(rig["components"][0]["value"].get<float>(), 1.5f);
    EXPECT_EQ(rig["children"][1]["active"], false);
}
