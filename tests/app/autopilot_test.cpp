#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "tests/game_world.h"

namespace {

// Follows the finger the way the steering does sideways: the plane moves under the drag.
struct Range {
    explicit Range(const std::string& name, app::AutopilotSettings s = {}) : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow("AUTO_RANGE"));
        pilot = std::make_shared<app::Autopilot>(*w, s);
        plane = w->find("PLAYER_PLANE");
    }
    // Runs frames, moving the plane by the finger's sideways world movement at the touch depth.
    void fly(int frames) {
        eng::Input probe;
        std::vector<eng::InputEvent> ev;
        for (int i = 0; i < frames; ++i) {
            ev.clear();
            pilot->poll(++frame, ev);
            for (auto& e : ev) {
                if (e.kind == eng::InputEvent::Kind::PointerDown) downs++;
                if (e.kind == eng::InputEvent::Kind::PointerUp) ups++;
                if (e.kind != eng::InputEvent::Kind::PointerMove) continue;
                const eng::Camera* cam = w->mainCamera();
                const float dx = cam->screenToWorldPoint(e.position, 22).x - cam->screenToWorldPoint(last, 22).x;
                plane->transform().translate({dx, 0, 0}, eng::Space::World);
                last = e.position;
            }
            if (!ev.empty() && ev.back().kind != eng::InputEvent::Kind::PointerMove) last = ev.back().position;
        }
    }
    std::unique_ptr<eng::World> w;
    std::shared_ptr<app::Autopilot> pilot;
    eng::SceneObject* plane = nullptr;
    eng::Vec2 last{292, 900};
    std::uint64_t frame = 0;
    int downs = 0, ups = 0;
};

}  // namespace

TEST(Autopilot, HoldsTheFingerAndLinesUpUnderTheEnemy) {
    Range r("autopilot_align");
    r.fly(60);
    EXPECT_EQ(r.downs, 1);
    EXPECT_EQ(r.ups, 0);
    EXPECT_NEAR(r.plane->transform().position().x, 4, 0.3);
}

TEST(Autopilot, StepsAsideFromAMissileOnlyWhenItDodges) {
    for (bool dodge : {true, false}) {
        SCOPED_TRACE(dodge);
        app::AutopilotSettings s;
        s.dodge = dodge;
        Range r(dodge ? "autopilot_dodge" : "autopilot_careless", s);
        r.w->find("ENEMY")->setActive(false);
        r.w->forEachObject([](eng::SceneObject& o) {
            if (o.name() == "MISSILE") o.setActive(true);
        });
        r.fly(40);
        const float x = r.plane->transform().position().x;
        if (dodge)
            EXPECT_GT(std::abs(x), s.dodgeHalfWidth);
        else
            EXPECT_NEAR(x, 0, 0.01);
    }
}

TEST(Autopilot, LiftsTheFingerNowAndThen) {
    app::AutopilotSettings s;
    s.liftEveryFrames = 100;
    s.liftForFrames = 5;
    Range r("autopilot_lift", s);
    r.fly(350);
    EXPECT_EQ(r.ups, 3);
    EXPECT_EQ(r.downs, 4);
}

TEST(Autopilot, BacksOffFromAnEnemyThatNeverFallsAndComesBackLater) {
    app::AutopilotSettings s;
    s.giveUpAfterFrames = 120;
    s.backOffFrames = 120;
    Range r("autopilot_stuck", s);
    r.fly(110);
    EXPECT_NEAR(r.plane->transform().position().x, 4, 0.3);  // lined up, the enemy does not fall
    r.fly(70);
    EXPECT_LT(r.plane->transform().position().x, 4 - s.backOffStep / 2);  // given up on: moved aside
    r.fly(110);
    EXPECT_NEAR(r.plane->transform().position().x, 4, 0.3);  // the back-off is over: tried again
}

TEST(Autopilot, ANewSceneIsAFreshStartForTheFingerAndTheClock) {
    app::AutopilotSettings s;
    s.liftEveryFrames = 100;
    s.liftForFrames = 5;
    Range r("autopilot_reload", s);
    r.fly(150);  // lifted once, at 101
    ASSERT_EQ(r.ups, 1);
    ASSERT_TRUE(r.w->loadSceneNow("AUTO_RANGE"));
    r.plane = r.w->find("PLAYER_PLANE");
    r.fly(2);
    EXPECT_EQ(r.ups, 2);  // the held finger is lifted for the new scene ...
    EXPECT_EQ(r.downs, 3);  // ... and pressed again, as on a first start
    r.fly(95);
    EXPECT_EQ(r.ups, 2);  // the lift clock counts from the load: none due yet
    r.fly(10);
    EXPECT_EQ(r.ups, 3);
}

// Two enemies that never fall: once the pilot has given up on the first, it keeps
// to the other even where the first is nearer, instead of trying them in turn.
TEST(Autopilot, PrefersAnotherEnemyToOneItGaveUpOnLately) {
    app::AutopilotSettings s;
    s.giveUpAfterFrames = 150;
    s.backOffFrames = 60;
    Range r("autopilot_pass_over", s);
    eng::SceneObject* first = r.w->find("ENEMY");
    r.w->spawn(*first, {-4, 0, 8}, eng::quatFromEuler(eng::Vec3(0)));
    r.fly(140);
    ASSERT_NEAR(r.plane->transform().position().x, 4, 0.3);  // the nearer one first
    r.fly(80);                                                  // given up on at 150, backed off until 210
    ASSERT_NEAR(r.plane->transform().position().x, -4, 0.3);
    first->transform().setPosition({-3.2f, 0, 2});  // now nearer than the second
    r.fly(40);                                       // the second is not given up on before 300
    EXPECT_NEAR(r.plane->transform().position().x, -4, 0.3);
}
