// Renders small scenes offscreen and reads real pixels back, so a broken
// renderer, shader or font path fails here rather than on a phone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/headless.h"
#include "engine/engine.h"
#include "platform/sdl/gl_context.h"
#include "platform/scene_renderer.h"
#include "tests/engine/glb_builder.h"
#include "tests/temp_dir.h"

#include <SDL.h>

namespace {

struct Rgb {
    int r, g, b;
};

class OffscreenRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << "SDL video did not start: " << SDL_GetError();
        platform::WindowRequest req;
        req.width = 200;
        req.height = 300;
        req.hidden = true;
        std::string error;
        window_ = platform::GlWindow::open(req, &error);
        // No context means no renderer test at all: that must be a failure, never a skip.
        ASSERT_TRUE(window_) << "no OpenGL context on the offscreen driver: " << error;
        window_->drawableSize(width_, height_);

        ASSERT_NO_FATAL_FAILURE(makeWorld({}));
        world_->frame(1.0f / 60);

        renderer_ = std::make_unique<platform::SceneRenderer>();
        ASSERT_TRUE(renderer_->init(window_->es(), world_->settings().assetRoots));
    }

    // The test scene in a fresh world, with another asset root after the test one when given.
    void makeWorld(const std::filesystem::path& extraRoot) {
        app::Options options;
        options.assetRoots.push_back(SKY_TEST_DIR "/assets");
        if (!extraRoot.empty()) options.assetRoots.push_back(extraRoot);
        options.dataDir = testdirs::kept("platform_render_data").string();
        world_ = app::makeWorld(options);
        eng::Material wall;
        wall.name = "TestWall";
        wall.unlit = true;
        world_->materials().define(wall);
        eng::Material red;
        red.name = "TestRed";
        red.color = {1, 0, 0, 1};
        world_->materials().define(red);
        ASSERT_TRUE(world_->loadSceneNow("PLATFORM_RENDER"));
        world_->screen().width = width_;
        world_->screen().height = height_;
    }

    void TearDown() override {
        renderer_.reset();
        window_.reset();
        world_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    platform::Image render() {
        renderer_->draw(*world_, width_, height_);
        return renderer_->readPixels(width_, height_);
    }

    // Pixel at a fraction of the image, y measured from the top.
    static Rgb at(const platform::Image& img, float fx, float fy) {
        const int x = std::clamp(static_cast<int>(fx * img.width), 0, img.width - 1);
        const int y = std::clamp(static_cast<int>(fy * img.height), 0, img.height - 1);
        const auto* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    static Rgb atPixel(const platform::Image& img, eng::Vec3 screen) { return at(img, screen.x / img.width, screen.y / img.height); }

    static bool near(Rgb a, Rgb b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    eng::Vec3 screenOf(const char* name) { return world_->mainCamera()->worldToScreenPoint(world_->find(name)->transform().position()); }

    std::unique_ptr<platform::GlWindow> window_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<platform::SceneRenderer> renderer_;
    int width_ = 0, height_ = 0;
};

::testing::AssertionResult looksLike(Rgb got, Rgb want) {
    if (std::abs(got.r - want.r) <= 12 && std::abs(got.g - want.g) <= 12 && std::abs(got.b - want.b) <= 12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") wanted (" << want.r << ", "
                                         << want.g << ", " << want.b << ")";
}

TEST_F(OffscreenRender, BackgroundLitBoxLabelAndEnergyBarLandWhereTheCameraPutsThem) {
    const auto img = render();
    ASSERT_EQ(img.width, width_);
    // Background below the far wall, away from everything else.
    EXPECT_TRUE(looksLike(at(img, 0.5f, 0.82f), {26, 51, 230}));
    // The unlit wall without fog is its own white.
    EXPECT_TRUE(looksLike(at(img, 0.5f, 0.1f), {255, 255, 255}));

    // The box is red and shaded: lit, so neither black nor the full material colour everywhere.
    const Rgb box = atPixel(img, screenOf("LitBox"));
    EXPECT_GT(box.r, 90);
    EXPECT_LT(box.g, 30);
    EXPECT_LT(box.b, 30);

    // The label leaves yellow glyph pixels around its anchor, and only there.
    const eng::Vec3 label = screenOf("Label");
    int yellow = 0, yellowFar = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] < 80) {
                if (std::abs(x - label.x) < img.width * 0.35f && std::abs(y - label.y) < img.height * 0.1f) ++yellow;
                else ++yellowFar;
            }
        }
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(yellowFar, 0);

    // The bar is filled green from the left up to half of its rect.
    EXPECT_TRUE(looksLike(at(img, 0.3f, 1 - 0.08f), {0, 255, 0}));
    EXPECT_TRUE(looksLike(at(img, 0.7f, 1 - 0.08f), {26, 51, 230}));
}

TEST_F(OffscreenRender, EachFogModeTintsTheFarWallButBarelyTheNearBox) {
    struct Case {
        eng::FogMode mode;
        float density, start, end;
        bool farFogged;
    };
    const Case cases[] = {
        {eng::FogMode::Off, 0.02f, 0, 100, false},
        {eng::FogMode::Linear, 0.02f, 0, 100, true},
        {eng::FogMode::Exponential, 0.05f, 0, 100, true},
        {eng::FogMode::ExponentialSquared, 0.02f, 0, 100, true},
    };
    const Rgb noFogBox = atPixel(render(), screenOf("LitBox"));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& rs = world_->renderSettings();
        rs.fog = c.mode;
        rs.fogColor = {1, 0.5f, 0, 1};
        rs.fogDensity = c.density;
        rs.fogStart = c.start;
        rs.fogEnd = c.end;
        const auto img = render();
        EXPECT_TRUE(looksLike(at(img, 0.5f, 0.1f), c.farFogged ? Rgb{255, 128, 0} : Rgb{255, 255, 255}));
        EXPECT_TRUE(looksLike(at(img, 0.5f, 0.82f), {26, 51, 230})) << "fog never paints the background";
        const Rgb box = atPixel(img, screenOf("LitBox"));
        EXPECT_LT(std::abs(box.r - noFogBox.r) + std::abs(box.g - noFogBox.g), 80);
    }
}

TEST_F(OffscreenRender, ColourGradeChangesTheImageOnlyWhenTheCameraAsksForIt) {
    const auto plain = render();
    world_->mainCamera()->postProcessing = true;
    const auto graded = render();
    // Vignette: the corner of the wall darkens; the UI drawn after the grade does not move.
    const Rgb cornerPlain = at(plain, 0.02f, 0.02f), cornerGraded = at(graded, 0.02f, 0.02f);
    EXPECT_LT(cornerGraded.r + cornerGraded.g + cornerGraded.b, cornerPlain.r + cornerPlain.g + cornerPlain.b - 60);
    EXPECT_TRUE(looksLike(at(graded, 0.3f, 1 - 0.08f), {0, 255, 0}));
    world_->mainCamera()->postProcessing = false;
    const auto again = render();
    EXPECT_EQ(again.rgba, plain.rgba);
}

TEST_F(OffscreenRender, ViewportLetterboxesAndDrawCallsBatchByMesh) {
    world_->mainCamera()->viewport = {0, 0.25f, 1, 0.5f};
    const auto img = render();
    EXPECT_TRUE(looksLike(at(img, 0.5f, 0.05f), {0, 0, 0})) << "outside the viewport stays black";
    EXPECT_TRUE(looksLike(at(img, 0.5f, 0.95f), {0, 0, 0}));
    EXPECT_TRUE(looksLike(at(img, 0.5f, 0.3f), {255, 255, 255}));

    // Many boxes of one material still cost one draw call.
    const int before = renderer_->stats().drawCalls;
    auto* box = world_->find("LitBox");
    for (int i = 0; i < 200; ++i) world_->spawn(*box, eng::Vec3(i % 20 - 10, i / 20 - 5, 40), eng::Quat(1, 0, 0, 0));
    world_->frame(1.0f / 60);
    render();
    EXPECT_EQ(renderer_->stats().renderers, 202);
    EXPECT_EQ(renderer_->stats().drawCalls, before);
}

TEST_F(OffscreenRender, ParticlesOfEveryEmitterDrawInTwoCallsAndAdditiveOnesBrighten) {
    const Rgb boxBefore = atPixel(render(), screenOf("LitBox"));
    const int before = renderer_->stats().drawCalls;
    const eng::Vec3 at3 = world_->find("LitBox")->transform().position() + eng::Vec3(0, 0, -1);
    // Twenty emitters of each kind, covering and additive, soft and spark.
    for (int i = 0; i < 40; ++i) {
        auto& ps = world_->createObject("FX").addComponent<eng::ParticleSystem>();
        ps.playOnAwake = false;
        ps.rate = 0;
        ps.speed = 0;
        ps.lifetime = 10;
        ps.size = 1.5f;
        ps.additive = i % 2 == 1;
        ps.sprite = i % 4 < 2 ? eng::ParticleSystem::Sprite::Soft : eng::ParticleSystem::Sprite::Spark;
        ps.startColor = ps.endColor = ps.additive ? eng::Color{0, 0, 0.8f, 1} : eng::Color{0, 0, 0, 0};
        ps.emitAt(ps.additive ? at3 : at3 + eng::Vec3(50, 0, 0), 5);
    }
    world_->frame(1.0f / 60);
    const auto img = render();
    EXPECT_EQ(renderer_->stats().drawCalls, before + 2);
    // Blue light added over the red box: the red stays, blue rises.
    const Rgb lit = atPixel(img, screenOf("LitBox"));
    EXPECT_GE(lit.r, boxBefore.r - 4);
    EXPECT_GT(lit.b, boxBefore.b + 60);
}

}  // namespace

// A 2 x 2 sheet (rows from the top: red, green / blue, white): a mesh's
// coordinates pick a cell counted from the top left, and a line draws its
// material's cell through the material's offset and scale.
TEST_F(OffscreenRender, SheetCellsReachMeshesAndLines) {
    eng::Material sheet;
    sheet.name = "TestSheet";
    sheet.texture = "SHEET_2X2";
    sheet.unlit = true;
    world_->materials().define(sheet);
    eng::Material lineSheet = sheet;
    lineSheet.name = "TestLineSheet";
    lineSheet.mainTextureScale = {0.5f, 0.5f};
    world_->materials().define(lineSheet);

    eng::SceneObject& card = world_->createObject("Card");
    card.transform().setPosition({0, 0, 3});
    auto& mesh = card.addComponent<eng::Renderer>();
    mesh.mesh = eng::MeshShape::Quad;
    mesh.materialName = "TestSheet";
    mesh.uv = {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}};  // cell 1: top right

    eng::SceneObject& arc = world_->createObject("Arc");
    auto& line = arc.addComponent<eng::LineRenderer>();
    line.positions = {{-1, 1, 4}, {1, 1, 4}};
    line.widthMultiplier = 0.4f;
    line.materialName = "TestLineSheet";  // offset 0, scale 0.5: the bottom-left cell

    const auto img = render();
    EXPECT_TRUE(looksLike(atPixel(img, screenOf("Card")), {0, 255, 0}));
    const eng::Vec3 mid = world_->mainCamera()->worldToScreenPoint({0, 1, 4});
    EXPECT_TRUE(looksLike(atPixel(img, mid), {0, 0, 255}));
}

// The interface kit's shapes: each covers its own inside and leaves the
// background where its outline is not (a rounded corner, a star's notch, a
// gear's hole), on the canvas and standing in the world.
TEST_F(OffscreenRender, KitShapesCoverTheirInsideAndNotTheirOutside) {
    struct Case {
        const char* shape;
        eng::Vec2 inside, outside;  // in the shape's square, -1 .. 1, y up
    };
    const Case cases[] = {
        {"panel", {0, 0}, {0.97f, 0.97f}},    {"button", {0, 0.3f}, {-0.97f, -0.97f}},
        {"coin", {0, 0}, {0.85f, 0.85f}},     {"star", {0, 0}, {0, -0.9f}},
        {"star_empty", {0, 0}, {0.7f, -0.8f}}, {"lock", {0.45f, -0.65f}, {0, 0.25f}},
        {"pause", {0.32f, 0}, {0, 0}},        {"settings", {0.48f, 0}, {0, 0}},
        {"sound_on", {-0.58f, 0}, {0.2f, 0.75f}}, {"sound_off", {0.5f, 0}, {0.15f, 0.7f}},
        {"back", {0, 0}, {0.3f, 0.55f}},      {"plane", {0, 0}, {0.6f, 0.6f}},
        {"circle", {0, 0}, {0.8f, 0.8f}},
    };
    const Rgb background{26, 51, 230};
    // Below the far wall's horizon, on the bare background.
    for (const char* other : {"Bar", "LitBox", "Label"}) world_->find(other)->setActive(false);
    eng::SceneObject& holder = world_->createObject("Icon");
    auto& image = holder.addComponent<eng::UiImage>();
    image.color = {1, 1, 1, 1};
    // A square of 100 pixels centred at (100, 235) from the top of the 200 x 300 picture.
    image.rect = {0.25f, 0.05f, 0.5f, 1.0f / 3};
    world_->frame(1.0f / 60);
    ASSERT_EQ(width_, 200);
    ASSERT_EQ(height_, 300);
    auto pixel = [&](const platform::Image& img, eng::Vec2 q) {
        return at(img, (100 + q.x * 50) / width_, (235 - q.y * 50) / height_);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        image.shape = c.shape;
        const auto img = render();
        const Rgb in = pixel(img, c.inside);
        EXPECT_GT(in.r + in.g + in.b, 600) << in.r << " " << in.g << " " << in.b;
        EXPECT_TRUE(looksLike(pixel(img, c.outside), background));
    }

    // In the world: a panel in front of the camera, one draw call for all shapes.
    holder.setActive(false);
    world_->frame(1.0f / 60);
    render();
    const int before = renderer_->stats().drawCalls;
    eng::SceneObject& card = world_->createObject("Card");
    card.transform().setPosition({0, -1, 4});
    card.transform().setLocalScale({2, 2, 1});
    auto& panel = card.addComponent<eng::UiShape>();
    panel.shape = "panel";
    panel.color = {0, 1, 0, 1};
    panel.radius = 0.5f;
    eng::SceneObject& mark = world_->createObject("Mark");
    mark.transform().setPosition({0, -1, 3.9f});
    mark.transform().setLocalScale({0.5f, 0.5f, 1});
    mark.addComponent<eng::UiShape>().shape = "star";
    world_->frame(1.0f / 60);
    const auto img = render();
    EXPECT_TRUE(looksLike(atPixel(img, world_->mainCamera()->worldToScreenPoint({0.7f, -1, 4})), {0, 255, 0}));
    EXPECT_TRUE(looksLike(atPixel(img, world_->mainCamera()->worldToScreenPoint({0.98f, -1.98f, 4})), background))
        << "the corner is rounded off";
    const Rgb star = atPixel(img, screenOf("Mark"));
    EXPECT_GT(star.r + star.g + star.b, 600) << "the nearer star draws over the panel";
    EXPECT_EQ(renderer_->stats().drawCalls, before + 1);
}

// ---- models, blob shadows and the sky

namespace {

// "tint": a cube whose COLOR_0 is yellow under a white material; "broken": not a model.
std::filesystem::path modelRoot() {
    // Per test process: ctest runs the tests that write these files side by side.
    const auto root = testdirs::fresh("platform_render_models");
    gltest::GlbBuilder b;
    const int white = b.material("White", {1, 1, 1, 1});
    gltest::GlbMesh cube = gltest::cube(white);
    for (size_t i = 0; i < cube.positions.size() / 3; ++i) cube.colors.insert(cube.colors.end(), {1, 1, 0, 1});
    const int box = b.node("BOX", b.mesh(cube), {0, 0, 0});
    b.node("CRATE", -1, {0, 5, 0}, {box});
    b.write(root / "models" / "tint.glb");
    gltest::GlbBuilder surfaces;
    surfaces.node("ROUGH", surfaces.mesh(gltest::cube(surfaces.material("Rough", {0.2, 0.2, 0.2, 1}, {0, 0, 0}, 0, 1))));
    surfaces.node("SMOOTH", surfaces.mesh(gltest::cube(surfaces.material("Smooth", {0.2, 0.2, 0.2, 1}, {0, 0, 0}, 0, 0.1))));
    surfaces.write(root / "models" / "surfaces.glb");
    gltest::GlbBuilder::save(root / "models" / "broken.glb", std::vector<std::uint8_t>(64, 7));
    return root;
}

}  // namespace

TEST_F(OffscreenRender, ModelDrawsItsColourTimesTheMaterialAndBrokenOnesFallBackToTheirShape) {
    ASSERT_NO_FATAL_FAILURE(makeWorld(modelRoot()));

    struct Case {
        const char* name;
        const char* model;
        const char* node;
        eng::Color material, emission;
        Rgb want;
    };
    const Case cases[] = {
        {"Plain", "tint", "BOX", {1, 1, 1, 1}, {0, 0, 0, 1}, {255, 255, 0}},
        {"Flash", "tint", "BOX", {1, 0, 1, 1}, {0, 0, 1, 1}, {255, 0, 255}},  // yellow x magenta + blue
        {"Subtree", "tint", "CRATE", {1, 1, 1, 1}, {0, 0, 0, 1}, {255, 255, 0}},  // CRATE's own lift is dropped
        {"Broken", "broken", "", {1, 1, 1, 1}, {0, 0, 0, 1}, {255, 255, 255}},  // the primitive box, white
        {"NoNode", "tint", "LID", {1, 1, 1, 1}, {0, 0, 0, 1}, {255, 255, 255}},
    };
    float x = -2.4f;
    for (const Case& c : cases) {
        auto& obj = world_->createObject(c.name);
        obj.transform().setPosition({x, 0.8f, 7});
        obj.transform().setLocalScale({0.7f, 0.7f, 0.7f});
        x += 1.2f;
        auto& r = obj.addComponent<eng::Renderer>();
        r.materialName = "TestWall";
        r.model = c.model;
        r.modelNode = c.node;
        r.material().color = c.material;
        r.material().emissionColor = c.emission;
    }
    world_->frame(1.0f / 60);
    const auto img = render();
    for (const Case& c : cases) EXPECT_TRUE(looksLike(atPixel(img, screenOf(c.name)), c.want)) << c.name;

    // Copies of one model node batch into the draw call the node already has.
    const int before = renderer_->stats().drawCalls;
    for (int i = 0; i < 40; ++i) world_->spawn(*world_->find("Plain"), eng::Vec3(i % 8 - 4, -2.5f + i / 8 * 0.5f, 20), eng::Quat(1, 0, 0, 0));
    world_->frame(1.0f / 60);
    render();
    EXPECT_EQ(renderer_->stats().drawCalls, before);
}

TEST_F(OffscreenRender, BlobShadowsDarkenTheGroundUnderWhatFliesAndOnlyThere) {
    auto& rs = world_->renderSettings();
    rs.groundHeight = -3;
    rs.sunDirection = {0, -1, 0};
    auto& ground = world_->createObject("Ground");
    ground.transform().setPosition({0, -3, 20});
    ground.transform().setRotation(eng::quatFromEuler({90, 0, 0}));
    ground.transform().setLocalScale({60, 40, 1});
    ground.addComponent<eng::Renderer>().mesh = eng::MeshShape::Quad;
    ground.getComponent<eng::Renderer>()->materialName = "TestWall";
    auto& flyer = world_->createObject("Flyer");
    flyer.transform().setPosition({0, -1.5f, 12});
    flyer.transform().setLocalScale({0.1f, 0.1f, 0.1f});
    auto& r = flyer.addComponent<eng::Renderer>();
    r.materialName = "TestWall";
    r.shadow = 1.2f;
    world_->frame(1.0f / 60);
    const auto img = render();
    const auto cam = world_->mainCamera();
    const Rgb under = atPixel(img, cam->worldToScreenPoint({0, -3, 12}));
    const Rgb aside = atPixel(img, cam->worldToScreenPoint({4, -3, 12}));
    EXPECT_TRUE(looksLike(aside, {255, 255, 255}));
    EXPECT_LT(under.r, 200) << "no shadow under the flyer";
    EXPECT_GT(under.r, 60) << "a blob is soft, not a hole";
    const int withShadow = renderer_->stats().drawCalls;
    r.shadow = 0;
    const auto none = render();
    EXPECT_TRUE(looksLike(atPixel(none, cam->worldToScreenPoint({0, -3, 12})), {255, 255, 255}));
    EXPECT_EQ(renderer_->stats().drawCalls, withShadow - 1) << "all blobs are one draw";
}

TEST_F(OffscreenRender, SkyRunsFromHorizonToZenithAndMeetsTheFogAtTheHorizon) {
    auto& rs = world_->renderSettings();
    rs.sky = true;
    rs.skyZenith = {0, 0, 1, 1};
    rs.skyHorizon = {0, 1, 0, 1};
    struct Case {
        float pitch;  // camera, degrees (negative looks up)
        eng::FogMode fog;
        Rgb want;
    };
    const Case cases[] = {
        {0, eng::FogMode::Off, {0, 255, 0}},         // below the wall: at and under the horizon
        {-85, eng::FogMode::Off, {0, 0, 255}},       // straight up, nearly
        {0, eng::FogMode::Linear, {255, 0, 0}},      // the fog swallows the horizon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        rs.fog = c.fog;
        rs.fogColor = {1, 0, 0, 1};
        rs.fogStart = 0;
        rs.fogEnd = 100;
        world_->find("Main Camera")->transform().setRotation(eng::quatFromEuler({c.pitch, 0, 0}));
        const auto img = render();
        EXPECT_TRUE(looksLike(at(img, 0.5f, c.pitch < 0 ? 0.5f : 0.82f), c.want));
    }
}

TEST_F(OffscreenRender, SmoothModelsCatchTheSunsHighlightRoughOnesDoNot) {
    ASSERT_NO_FATAL_FAILURE(makeWorld(modelRoot()));
    auto& obj = world_->createObject("Block");
    obj.transform().setPosition({0, -2, 6});
    obj.transform().setLocalScale({2, 2, 2});
    auto& r = obj.addComponent<eng::Renderer>();
    r.model = "surfaces";
    // The sun mirrored into the camera by the top face's middle.
    world_->renderSettings().sunDirection = glm::normalize(eng::Vec3(0, -1, -6));
    const eng::Vec3 top = world_->mainCamera()->worldToScreenPoint({0, -1, 6});
    r.modelNode = "ROUGH";
    const Rgb rough = atPixel(render(), top);
    r.modelNode = "SMOOTH";
    const Rgb smooth = atPixel(render(), top);
    EXPECT_GT(smooth.r, rough.r + 60) << "rough " << rough.r << ", smooth " << smooth.r;
}
