// glTF models: what the loader keeps of a file, what a node bakes into, and
// how bad files and names fail (once, loudly, with nothing half-loaded).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine.h"
#include "engine/model.h"
#include "tests/engine/glb_builder.h"
#include "tests/temp_dir.h"

namespace {

// A craft: root "PLANE" (placed) holding "BODY" (a coloured triangle) and
// "WING" (a cube turned and mirrored by a negative scale), plus a root "SPARE".
std::vector<std::uint8_t> craftBytes() {
    gltest::GlbBuilder b;
    const int body = b.material("Body", {0.5, 1, 1, 1}, {0, 0, 0}, 0.25, 0.75);
    const int glow = b.material("Glow", {1, 1, 1, 1}, {1, 0.5, 0});
    gltest::GlbMesh tri;
    tri.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    tri.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    tri.colors = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f};
    tri.indices = {0, 1, 2};
    tri.material = body;
    const int triMesh = b.mesh(tri);
    const int cubeMesh = b.mesh(gltest::cube(glow));
    const int bodyNode = b.node("BODY", triMesh, {1, 2, 3});
    const int wingNode = b.node("WING", cubeMesh, {0, 0, 5}, {}, {0, 0.7071068, 0, 0.7071068}, {-1, 1, 2});
    b.node("PLANE", -1, {10, 0, 0}, {bodyNode, wingNode});
    b.node("SPARE", cubeMesh);
    return b.bytes();
}

std::filesystem::path rootWith(const std::string& name, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    const auto root = testdirs::fresh(name);
    for (const auto& [file, bytes] : files) gltest::GlbBuilder::save(root / "models" / file, bytes);
    return root;
}

eng::Vec3 faceNormal(const eng::BakedMesh& m, size_t tri) {
    const eng::Vec3 a = m.vertices[m.indices[tri]].position, b = m.vertices[m.indices[tri + 1]].position,
                    c = m.vertices[m.indices[tri + 2]].position;
    return glm::cross(b - a, c - a);
}

}  // namespace

TEST(Models, LoaderKeepsHierarchyMaterialsAndColoursInEngineAxes) {
    eng::ModelLibrary lib({rootWith("models_keep", {{"craft.glb", craftBytes()}})});
    auto m = lib.get("craft");
    ASSERT_TRUE(m);
    ASSERT_EQ(m->nodes.size(), 4u);
    const int plane = m->findNode("PLANE"), body = m->findNode("BODY"), wing = m->findNode("WING");
    ASSERT_GE(plane, 0);
    EXPECT_EQ(m->findNode("NOPE"), -1);
    EXPECT_EQ(m->nodes[body].parent, plane);
    EXPECT_EQ(m->nodes[wing].parent, plane);
    EXPECT_EQ(m->nodes[plane].children, (std::vector<int>{body, wing}));
    // glTF's right is -X: the loader mirrors it onto the engine's +x.
    EXPECT_EQ(m->nodes[body].position, eng::Vec3(-1, 2, 3));
    EXPECT_EQ(m->nodes[plane].position, eng::Vec3(-10, 0, 0));
    EXPECT_EQ(m->nodes[wing].scale, eng::Vec3(-1, 1, 2));

    ASSERT_EQ(m->materials.size(), 2u);
    // glTF colours are linear light; the engine keeps display values (linear 0.5 shows as 0.735).
    EXPECT_NEAR(m->materials[0].baseColor.r, 0.7354f, 1e-3f);
    EXPECT_EQ(m->materials[0].baseColor.g, 1.0f);
    EXPECT_FLOAT_EQ(m->materials[0].metallic, 0.25f);
    EXPECT_FLOAT_EQ(m->materials[0].roughness, 0.75f);
    EXPECT_NEAR(m->materials[1].emissive.g, 0.7354f, 1e-3f);
    EXPECT_EQ(m->materials[1].emissive.r, 1.0f);

    const auto& prim = m->meshes[m->nodes[body].mesh].at(0);
    ASSERT_EQ(prim.colors.size(), 3u);
    EXPECT_EQ(prim.colors[2], (eng::Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(prim.normals[0], eng::Vec3(0, 0, 1));
    // Asked again, the same model: read once.
    EXPECT_EQ(lib.get("craft"), m);
}

TEST(Models, BakedNodeDropsItsOwnPlacementKeepsItsChildrensAndMultipliesColours) {
    std::string error;
    auto m = eng::parseModel("craft", craftBytes(), &error);
    ASSERT_TRUE(m) << error;

    const eng::BakedMesh body = eng::bakeNode(*m, m->findNode("BODY"));
    ASSERT_EQ(body.vertices.size(), 3u);
    EXPECT_EQ(body.vertices[1].position, eng::Vec3(-1, 0, 0));  // the node's own (1, 2, 3) is not applied
    EXPECT_NEAR(body.vertices[0].color.r, 0.7354f, 1e-3f);  // base (0.5, 1, 1) x COLOR_0 (1, 0, 0)
    EXPECT_EQ(body.vertices[0].color.g, 0.0f);
    EXPECT_EQ(body.vertices[2].color, eng::Vec4(0, 0, 1, 0.5f));

    const eng::BakedMesh plane = eng::bakeNode(*m, m->findNode("PLANE"));
    ASSERT_EQ(plane.vertices.size(), 3u + 24u);
    bool sawMovedBody = false, sawGlow = false;
    for (const auto& v : plane.vertices) {
        sawMovedBody |= v.position == eng::Vec3(-1, 2, 3);  // BODY's origin at its placement under PLANE
        sawGlow |= v.emission.r == 1 && v.emission.b == 0 && std::abs(v.emission.g - 0.7354f) < 1e-3f;
    }
    EXPECT_TRUE(sawMovedBody);
    EXPECT_TRUE(sawGlow);
    // The whole file: every root in its own placement.
    EXPECT_EQ(eng::bakeNode(*m, -1).vertices.size(), 3u + 24u + 24u);
}

TEST(Models, CubesBakeWoundOutwardLikeThePrimitivesAlsoUnderAMirroringScale) {
    std::string error;
    auto m = eng::parseModel("craft", craftBytes(), &error);
    ASSERT_TRUE(m) << error;
    struct Case {
        const char* node;
        eng::Vec3 centre;  // of the cube, in the baked node's frame
    };
    // SPARE is a plain cube; PLANE holds WING turned 90 degrees with x scaled by -1, z by 2.
    for (const Case& c : {Case{"SPARE", {0, 0, 0}}, Case{"PLANE", {0, 0, 5}}}) {
        SCOPED_TRACE(c.node);
        const eng::BakedMesh baked = eng::bakeNode(*m, m->findNode(c.node));
        int cubeFaces = 0;
        for (size_t t = 0; t < baked.indices.size(); t += 3) {
            const eng::Vec3 a = baked.vertices[baked.indices[t]].position;
            if (baked.vertices[baked.indices[t]].emission == eng::Vec3(0)) continue;  // the triangle, not the cube
            const eng::Vec3 mid = (a + baked.vertices[baked.indices[t + 1]].position + baked.vertices[baked.indices[t + 2]].position) / 3.0f;
            EXPECT_GT(glm::dot(faceNormal(baked, t), mid - c.centre), 0) << "triangle " << t / 3 << " faces inwards";
            ++cubeFaces;
        }
        EXPECT_EQ(cubeFaces, 12);
    }
}

TEST(Models, BadFilesAndNamesFailOnceAndLoudly) {
    auto good = craftBytes();
    auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    auto lyingLength = good;
    lyingLength[8] = static_cast<std::uint8_t>(lyingLength[8] + 4);
    auto hugeChunk = good;
    hugeChunk[12] = hugeChunk[13] = hugeChunk[14] = 0xff;  // JSON chunk "longer" than the file
    // An accessor that reads past its buffer view: more vertices than the bytes hold.
    gltest::GlbBuilder overrun;
    overrun.node("N", overrun.mesh(gltest::cube()));
    overrun.raw().accessors[0].count = 5000;
    // A buffer kept outside the file: never opened, whatever its path.
    const auto external = gltest::GlbBuilder::withJson(good, [](nlohmann::json& j) {
        j["buffers"].push_back({{"uri", "../../../../etc/passwd"}, {"byteLength", 16}});
        j["bufferViews"][0]["buffer"] = 1;
    });
    // An index past the vertices.
    gltest::GlbMesh badIndex = gltest::cube();
    badIndex.indices[4] = 999;
    gltest::GlbBuilder indexed;
    indexed.node("N", indexed.mesh(badIndex));
    // A node that is its own grandchild, and one with two parents.
    const auto loop = gltest::GlbBuilder::withJson(good, [](nlohmann::json& j) { j["nodes"][0]["children"] = {2}; });
    const auto twoParents = gltest::GlbBuilder::withJson(good, [](nlohmann::json& j) { j["nodes"][3]["children"] = {0}; });

    const auto root = rootWith("models_bad", {{"truncated.glb", truncated},
                                              {"lying.glb", lyingLength},
                                              {"huge.glb", hugeChunk},
                                              {"noise.glb", std::vector<std::uint8_t>(300, 0x5a)},
                                              {"empty.glb", {}},
                                              {"overrun.glb", overrun.bytes()},
                                              {"external.glb", external},
                                              {"index.glb", indexed.bytes()},
                                              {"loop.glb", loop},
                                              {"parents.glb", twoParents}});
    const char* names[] = {"truncated", "lying", "huge", "noise", "empty", "overrun", "external", "index", "loop", "parents",
                           "missing", "", "..", "../models/lying", "models/lying", "lying.glb", "a\\b"};
    eng::ModelLibrary lib({root});
    for (const char* name : names) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        EXPECT_FALSE(lib.get(name));
        EXPECT_TRUE(log.contains("model '" + std::string(name) + "'")) << log.text();
        EXPECT_TRUE(log.contains("fallback")) << log.text();
        eng::LogCapture again;
        EXPECT_FALSE(lib.get(name));
        EXPECT_EQ(again.text(), "") << "a failed model is said once";
    }
}

TEST(Models, RendererResolvesModelAndNodeAndFallsBackOnAMissingNode) {
    const auto root = rootWith("models_renderer", {{"craft.glb", craftBytes()}});
    eng::WorldSettings settings;
    settings.assetRoots = {root};
    settings.dataDir = (testdirs::root() / "models_renderer_data").string();
    eng::World world(settings);
    auto& obj = world.createObject("PLANE_OBJ");
    auto& r = obj.addComponent<eng::Renderer>();
    EXPECT_EQ(r.drawnModel().model, nullptr);  // no model: the primitive
    r.model = "craft";
    r.modelNode = "WING";
    auto drawn = r.drawnModel();
    ASSERT_NE(drawn.model, nullptr);
    EXPECT_EQ(drawn.model->nodes[drawn.node].name, "WING");
    {
        eng::LogCapture log;
        r.modelNode = "NO_SUCH_NODE";
        EXPECT_EQ(r.drawnModel().model, nullptr);
        EXPECT_TRUE(log.contains("no node 'NO_SUCH_NODE'")) << log.text();
        auto& other = world.createObject("OTHER").addComponent<eng::Renderer>();
        other.model = "craft";
        other.modelNode = "NO_SUCH_NODE";
        EXPECT_EQ(other.drawnModel().model, nullptr);
        EXPECT_EQ(log.text().find("NO_SUCH_NODE"), log.text().rfind("NO_SUCH_NODE")) << "said once";
    }
    r.modelNode = "";
    EXPECT_EQ(r.drawnModel().node, -1);
}

// A model an inactive object names is read with its scene: switching the object
// on later (a boss arriving) must not read a file on that frame.
TEST(Models, ASceneReadsTheModelsOfItsInactiveObjectsAtItsLoad) {
    const auto root = rootWith("models_preload", {{"craft.glb", craftBytes()}});
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "LATE.json") << R"({"name": "LATE", "objects": [
        {"name": "ARENA", "children": [{"name": "BOSS", "active": false,
            "components": [{"type": "Renderer", "model": "craft", "modelNode": "WING"}]}]}]})";
    eng::WorldSettings settings;
    settings.assetRoots = {root};
    settings.dataDir = (testdirs::root() / "models_preload_data").string();
    eng::World world(settings);
    ASSERT_TRUE(world.loadSceneNow("LATE"));
    std::filesystem::remove(root / "models" / "craft.glb");
    ASSERT_NE(world.find("ARENA"), nullptr);
    eng::SceneObject* boss = world.find("ARENA")->child(0);
    boss->setActive(true);
    world.frame(1.0f / 60);
    EXPECT_NE(boss->getComponent<eng::Renderer>()->drawnModel().model, nullptr);
}
