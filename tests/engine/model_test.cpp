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

// ---- hostile files: small on disk, costly to read or draw

namespace {

// A strip of `vertices` positions (no indices): one accessor large enough to count.
gltest::GlbMesh strip(size_t vertices) {
    gltest::GlbMesh m;
    for (size_t i = 0; i < vertices; ++i) m.positions.insert(m.positions.end(), {static_cast<float>(i % 7), static_cast<float>(i % 5), 0});
    return m;
}

// The file's JSON with `member` added to its top-level object.
std::vector<std::uint8_t> withTopLevel(const std::vector<std::uint8_t>& glb, const std::string& member) {
    return gltest::GlbBuilder::withJsonText(glb, [&](std::string& text) { text.insert(text.rfind('}'), "," + member); });
}

std::string nested(int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); }

std::vector<std::uint8_t> cubeNode(std::vector<double> translation, std::vector<double> rotation = {}, std::vector<double> scale = {}) {
    gltest::GlbBuilder b;
    b.node("N", b.mesh(gltest::cube()), std::move(translation), {}, std::move(rotation), std::move(scale));
    return b.bytes();
}

}  // namespace

// Each is refused with its reason, logged with the file's name, and the scene that
// names it still loads and runs, drawing the renderer's own shape.
TEST(Models, HostileFilesAreRefusedBeforeTheyRunOutOfStackOrMemoryOrReachInfinity) {
    const auto big = [] {  // 64 Ki vertices: 4 MB in each bake
        gltest::GlbBuilder b;
        b.node("N", b.mesh(strip(1 << 16)));
        return b.bytes();
    }();
    // One accessor read by 32 primitives decodes 32 times.
    const auto sharedAccessor = gltest::GlbBuilder::withJson(big, [](nlohmann::json& j) {
        auto& prims = j["meshes"][0]["primitives"];
        for (int i = 0; i < 5; ++i) {
            const nlohmann::json twice = prims;
            prims.insert(prims.end(), twice.begin(), twice.end());
        }
    });
    // One mesh placed by 16 nodes: in each node's own bake and 16 times in the whole file's.
    const auto sharedMesh = gltest::GlbBuilder::withJson(big, [](nlohmann::json& j) {
        for (int i = 1; i < 16; ++i) j["nodes"].push_back({{"name", "N" + std::to_string(i)}, {"mesh", 0}});
        for (int i = 1; i < 16; ++i) j["scenes"][0]["nodes"].push_back(i);
    });
    // A mesh 20 nodes deep is in 22 bakes: its node's, one for each node above, the whole file's.
    const auto deepMesh = gltest::GlbBuilder::withJson(big, [](nlohmann::json& j) {
        for (int i = 1; i <= 20; ++i) j["nodes"].push_back({{"name", "UP" + std::to_string(i)}, {"children", {i - 1}}});
        j["scenes"][0]["nodes"] = {20};
    });
    // Placements each finite in a float that together are not: 1e20 twice.
    gltest::GlbBuilder twice;
    twice.node("OUTER", -1, {}, {twice.node("INNER", twice.mesh(gltest::cube()), {}, {}, {}, {1e20, 1, 1})}, {}, {1e20, 1, 1});
    gltest::GlbMesh far = gltest::cube();
    far.positions[0] = 1e38f;
    gltest::GlbBuilder farAndScaled;
    farAndScaled.node("ROOT", -1, {}, {farAndScaled.node("FAR", farAndScaled.mesh(far))}, {}, {4, 4, 4});
    const auto matrix = gltest::GlbBuilder::withJson(cubeNode({}), [](nlohmann::json& j) {
        j["nodes"][0]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1e39, 0, 0, 1};
    });

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::string zeros = "[";
    for (int i = 0; i < 600000; ++i) zeros += "0,";
    zeros += "0]";
    const Case cases[] = {
        // A megabyte of small values would take a hundred in the library's reader.
        {"bulky", withTopLevel(cubeNode({}), "\"extras\": " + zeros), "a JSON chunk of more than 1 MB"},
        {"nested", withTopLevel(cubeNode({}), "\"extras\": " + nested(20000)), "JSON nested deeper than 64 levels"},
        {"nested65", withTopLevel(cubeNode({}), "\"extras\": " + nested(64)), "JSON nested deeper than 64 levels"},
        {"accessor", sharedAccessor, "its primitives take more than 64 MB"},
        {"mesh", sharedMesh, "its nodes' meshes as drawn take more than 64 MB"},
        {"deep", deepMesh, "its nodes' meshes as drawn take more than 64 MB"},
        {"translation", cubeNode({1e39, 0, 0}), "node 'N' has a translation that is not a finite number"},
        {"scale", cubeNode({}, {}, {1, -1e39, 1}), "node 'N' has a scale that is not a finite number"},
        {"rotation", cubeNode({}, {0, 0, 1e39, 1}), "node 'N' has a rotation that is not a finite number"},
        {"matrix", matrix, "node 'N' has a matrix that is not a finite number"},
        {"twice", twice.bytes(), "node 'INNER' is placed beyond a float's range"},
        {"far", farAndScaled.bytes(), "node 'FAR' is placed beyond a float's range"},
    };
    const auto root = testdirs::fresh("models_hostile");
    std::filesystem::create_directories(root / "scenes");
    nlohmann::json scene = {{"name", "HOSTILE"}, {"objects", nlohmann::json::array()}};
    for (const Case& c : cases) {
        gltest::GlbBuilder::save(root / "models" / (std::string(c.name) + ".glb"), c.bytes);
        scene["objects"].push_back({{"name", c.name}, {"components", {{{"type", "Renderer"}, {"model", c.name}}}}});
    }
    std::ofstream(root / "scenes" / "HOSTILE.json") << scene.dump();

    eng::WorldSettings settings;
    settings.assetRoots = {root};
    settings.dataDir = (testdirs::root() / "models_hostile_data").string();
    eng::World world(settings);
    eng::LogCapture log;
    ASSERT_TRUE(world.loadSceneNow("HOSTILE"));
    world.frame(1.0f / 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (root / "models" / (std::string(c.name) + ".glb")).string();
        EXPECT_TRUE(log.contains("model '" + std::string(c.name) + "' (" + file + "): " + c.reason)) << log.text();
        EXPECT_EQ(world.find(c.name)->getComponent<eng::Renderer>()->drawnModel().model, nullptr);
    }
}

// What those refusals must not catch: nesting up to the limit, brackets inside a
// string, a placement large but finite, a rotation written at a huge scale.
TEST(Models, LargeButSoundValuesStillLoad) {
    const auto quarterTurn = [](double k) { return cubeNode({}, {0, k, 0, k}); };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"nesting at the limit", withTopLevel(cubeNode({}), "\"extras\": " + nested(63))},
        {"brackets in a string", withTopLevel(cubeNode({}), "\"extras\": \"" + nested(20000) + "\\\"{{\"")},
        {"far but finite", cubeNode({1e30, 0, 0}, {}, {1e30, 1, 1})},
        {"huge rotation", quarterTurn(1e30)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(eng::parseModel("m", c.bytes, &error)) << c.name << ": " << error;
    }
    std::string error;
    const auto huge = eng::parseModel("m", quarterTurn(1e30), &error), plain = eng::parseModel("m", quarterTurn(0.7071068), &error);
    ASSERT_TRUE(huge && plain);
    EXPECT_NEAR(std::abs(glm::dot(huge->nodes[0].rotation, plain->nodes[0].rotation)), 1.0f, 1e-6f) << "the same quarter turn";
}

// Each file within its own bound, their sum past what one library holds: the file
// that would cross it is refused by name, and those read before it stay.
TEST(Models, ALibraryHoldsABoundedSumOfModelData) {
    const auto root = testdirs::fresh("models_library_budget");
    gltest::GlbBuilder b;
    const int mesh = b.mesh(strip(1 << 16));
    for (int i = 0; i < 7; ++i) b.node("N" + std::to_string(i), mesh);  // about 62 MB: decoded once, 7 x 2 bakes
    const auto bytes = b.bytes();
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (const char* n : names) gltest::GlbBuilder::save(root / "models" / (std::string(n) + ".glb"), bytes);
    eng::ModelLibrary lib({root});
    for (const char* n : {"a", "b", "c", "d"}) EXPECT_TRUE(lib.get(n)) << n;
    eng::LogCapture log;
    EXPECT_FALSE(lib.get("e"));
    EXPECT_TRUE(log.contains("model 'e' (" + (root / "models" / "e.glb").string() + "): with the models already read, more than 256 MB"))
        << log.text();
    EXPECT_TRUE(lib.get("a"));
}
