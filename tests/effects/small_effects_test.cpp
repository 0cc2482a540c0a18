/*
 * Exercises small scene helpers: relinking to a parent, setting a draw order, growing, and
 * dragging a piece by touch. Helpers loads the shared scene with a scripted finger as its input,
 * so a test can queue pointer events by frame and then step the world through them. Results are
 * read from the transforms and renderers afterwards.
 */
#include <gtest/gtest.h>

#include "effects/small_effects.h"
#include "tests/game_world.h"

namespace {
using Kind = eng::InputEvent::Kind;

struct Helpers {
    std::unique_ptr<eng::World> w;
    std::shared_ptr<eng::ScriptedInput> finger = std::make_shared<eng::ScriptedInput>();
    explicit Helpers(const std::string& name) : w(gametest::makeWorld(name)) {
        w->setInputSource(finger);
        EXPECT_TRUE(w->loadSceneNow("FX_HELPERS"));
    }
    eng::SceneObject& at(const char* name) const { return *w->find(name); }
    // Gives the world point under a pixel at depth 22, the depth at which the drag distance is
    // compared.
    eng::Vec3 worldPointAt(eng::Vec2 pixel) const { return w->mainCamera()->screenToWorldPoint(pixel, 22); }
};

bool near(const eng::Vec3& a, const eng::Vec3& b) { return glm::length(a - b) < 1e-3f; }
}  // namespace

TEST(FatherLink, ReattachesOnStartAndOnEveryActivationKeepingTheWorldPlacement) {
    Helpers h("fx_father_link");
    eng::SceneObject& linked = h.at("LINKED");
    eng::SceneObject& holder = h.at("HOLDER");
    gametest::frames(*h.w, 1);
    EXPECT_EQ(linked.parent(), &holder);
    EXPECT_TRUE(near(linked.transform().position(), {1, 2, 3}));

    linked.setParent(nullptr);
    linked.transform().setPosition({5, 5, 5});
    // Switched off first, because an object that is already active would not be activated again.
    // The link must be back without a frame in between.
    linked.setActive(false);
    linked.setActive(true);
    EXPECT_EQ(linked.parent(), &holder);
    EXPECT_TRUE(near(linked.transform().position(), {5, 5, 5}));
}

TEST(SortingLayer, PutsTheMeshIntoItsLayerAndOrder) {
    Helpers h("fx_sorting");
    gametest::frames(*h.w, 1);
    eng::Renderer& mesh = *h.at("SORTED").getComponent<eng::Renderer>();
    EXPECT_EQ(mesh.sortingLayer, "Effect");
    EXPECT_EQ(mesh.sortingOrder, 7);
}

TEST(Grower, ReachesFortyFiveAfterOneSecondFromScaleOne) {
    Helpers h("fx_scale");
    gametest::frames(*h.w, 60);
    const eng::Vec3 s = h.at("GROWER").transform().localScale();
    EXPECT_NEAR(s.x, 45.0f, 1e-3f);
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
}

TEST(Slide, DragsThePieceVerticallyWithinItsLimits) {
    struct Case {
        const char* what;
        float startY;
        float toPixelY;
        float limit;  // 0: no limit reached
    };
    // Pixel y grows downwards, so 600 to 400 drags up. The last two cases start half a unit from a
    // limit, and the drag would carry the piece beyond it.
    const Case cases[] = {{"up", 0, 400, 0}, {"down", 0, 900, 0}, {"past the top", 4444, 100, 4444.5f},
                          {"past the bottom", -4444, 1100, -4444.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a world name of its own; a start of 0 with a target of 900, for example,
        // yields "down".
        Helpers h(std::string("fx_slide_") + (c.startY > 0 ? "top" : c.startY < 0 ? "bottom" : c.toPixelY < 600 ? "up" : "down"));
        eng::Transform& pp = h.at("PP").transform();
        pp.setPosition({0, c.startY, 0});
        h.finger->add(2, {Kind::PointerDown, {292, 600}, eng::Key::Space});
        // Goes through the midpoint, so the drag takes two moves: 600, 500, 400 in the first case.
        h.finger->add(3, {Kind::PointerMove, {292, (600 + c.toPixelY) / 2}, eng::Key::Space});
        h.finger->add(4, {Kind::PointerMove, {292, c.toPixelY}, eng::Key::Space});
        h.finger->add(6, {Kind::PointerUp, {292, c.toPixelY}, eng::Key::Space});
        while (h.w->time().frame < 7) h.w->frame(gametest::kFrame);
        // The expected travel is the world distance between the press and the final pixel, added
        // to the start height.
        const float dy = h.worldPointAt({292, c.toPixelY}).y - h.worldPointAt({292, 600}).y;
        const float y = c.limit != 0 ? c.limit : c.startY + dy;
        // The piece was placed at x 0 and z 0, so 2.11 and -14.2 are set by the slide itself.
        EXPECT_TRUE(near(pp.position(), {2.11f, y, -14.2f})) << pp.position().y << " vs " << y;
        EXPECT_TRUE(near(h.at("SLIDER").transform().position(), {-3.079026f, 1, -12.49512f}));
    }
}
