/*
 * Tests pickups in small scenes: an escort that wakes when the plane hovers over it, a coin pile,
 * a button that pays coins and items that drift sideways. A test loads its scene into a new world,
 * then moves objects or scripts touches and runs counted frames until physics and timers have
 * reacted. A moved object is noticed only when a later frame runs, so frames must pass between a
 * move and its expectations. Score and purse are read through global access points rather than
 * from the scene's objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/data_manager.h"
#include "data/ep_lv_manager.h"
#include "stage/coin.h"
#include "stage/hover_zones.h"
#include "stage/items.h"
#include "tests/game_world.h"

namespace {
using Kind = eng::InputEvent::Kind;

// A scene loaded headless and started; objects by name, active or not.
struct Scene {
    std::unique_ptr<eng::World> w;
    explicit Scene(const std::string& name, const char* scene) : w(gametest::makeWorld(name)) {
        EXPECT_TRUE(w->loadSceneNow(scene));
        gametest::frames(*w, 1);
    }
    // The first match wins and destroyed objects are passed over, so a name shared by several
    // objects gives the one visited first.
    eng::SceneObject* any(const std::string& name) const {
        eng::SceneObject* found = nullptr;
        w->forEachObject([&](eng::SceneObject& o) {
            if (!found && o.name() == name && !o.destroyed()) found = &o;
        });
        return found;
    }
    eng::SceneObject& at(const std::string& name) const {
        eng::SceneObject* o = any(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // Adding 0.5 before the cut rounds to the nearest frame: 2.2 s gives 132.5 and so 132 frames.
    void run(float seconds) { gametest::frames(*w, static_cast<int>(seconds * 60.0f + 0.5f)); }
};

struct Escort : Scene {
    explicit Escort(const std::string& name) : Scene(name, "PLAY2_ESCORT") {}
    NPC_COIN& npc() const { return *at("ESCORT").getComponent<NPC_COIN>(); }
    eng::Transform& probe() const { return at("PROBE").transform(); }
    eng::Transform& body() const { return at("ESCORT").transform(); }
    bool looks(const char* part) const { return at(part).activeSelf(); }
    void hoverOver() { probe().setPosition(body().position()); }
    // Fills the bar (50 per second) and wakes the escort.
    void wake() {
        hoverOver();
        // At 50 per second the 100 of a full bar needs 2 s; the extra 0.2 s leaves room for the
        // contact to be noticed.
        run(2.2f);
        // A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(npc().GUIDE_ON);
    }
};

// Catches both infinity and NaN, which an overflowing speed could leave behind in a position.
bool finite(const eng::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

TEST(Escort, WakesOnlyAfterAFullHoverAndStartsOverWhenThePlaneLeavesEarly) {
    Escort e("play2_escort_wake");
    NPC_COIN& npc = e.npc();
    eng::Transform& bullet = e.at("BULLET").transform();
    bullet.setPosition({0, 0, 0.5f});  // only the plane's colliders count
    e.run(0.5f);
    EXPECT_FALSE(npc.ON);
    EXPECT_FLOAT_EQ(npc.currentValue, 0);

    e.hoverOver();
    // Plane and bullet overlap the escort together, then only the bullet goes. Its leaving must
    // not reset the fill: 0.5 s + 1.3 s at 50 per second is 90, and the tolerance of 2 covers
    // about two frames at 0.83 each.
    e.run(0.5f);
    bullet.setPosition({0, 0, -30});
    e.run(1.3f);
    EXPECT_NEAR(npc.currentValue, 90, 2);
    EXPECT_FLOAT_EQ(npc.LoadingBar->fillAmount, npc.currentValue / 100);
    EXPECT_FALSE(npc.GUIDE_ON);

    e.probe().setPosition({0, 0, -20});
    gametest::frames(*e.w, 2);
    EXPECT_FLOAT_EQ(npc.currentValue, 0);
    EXPECT_FLOAT_EQ(npc.LoadingBar->fillAmount, 0);
    EXPECT_FALSE(npc.GUIDE_ON);
    EXPECT_TRUE(e.looks("BAR"));
    EXPECT_TRUE(e.looks("WATHER"));
    EXPECT_FALSE(e.looks("GREEN"));
    e.run(1);
    EXPECT_EQ(e.body().position(), eng::Vec3(0, 0, 0));  // a waiting escort stays put

    e.hoverOver();
    // 1.8 s from 0 gives about 90, just short of full; had the earlier 90 been kept, the escort
    // would have woken after 0.2 s. The next 0.3 s brings the sum to 105.
    e.run(1.8f);
    EXPECT_FALSE(npc.GUIDE_ON);  // the fill began again from 0
    e.run(0.3f);
    EXPECT_TRUE(npc.GUIDE_ON);
    EXPECT_FALSE(e.looks("BAR"));
    EXPECT_TRUE(e.looks("GREEN"));
    EXPECT_FALSE(e.looks("WATHER"));
}

TEST(Escort, AnAwakeEscortChasesThePlaneAfterItLeavesAndFliesStraightOnOnceThePlaneIsGone) {
    Escort e("play2_escort_follow");
    e.wake();
    e.probe().setPosition({12, 0, -8});
    float nearest = glm::length(e.probe().position() - e.body().position());
    for (int i = 0; i < 180; ++i) {
        gametest::frames(*e.w, 1);
        // The smallest gap is kept because the escort can overshoot and turn back, so the gap at
        // the last frame alone would prove little.
        nearest = std::min(nearest, glm::length(e.probe().position() - e.body().position()));
    }
    EXPECT_TRUE(e.npc().GUIDE_ON);  // leaving does not put it back to sleep
    EXPECT_FALSE(e.looks("BAR"));
    EXPECT_LT(nearest, 1.0f);

    e.w->destroy(e.at("PROBE"));
    // One frame lets the escort see that its target is gone before its heading is recorded.
    gametest::frames(*e.w, 1);
    const eng::Quat heading = e.body().rotation();
    const eng::Vec3 from = e.body().position();
    // The speed grows every frame, so ten frames must cover more than ten steps at this first
    // speed.
    const float step = e.npc().EP_speed;
    gametest::frames(*e.w, 10);
    EXPECT_FALSE(e.npc().target);
    EXPECT_EQ(e.body().rotation(), heading);
    const eng::Vec3 moved = e.body().position() - from;
    EXPECT_GT(glm::length(moved), step * 10 * gametest::kFrame);
    // A dot product of 1 means the flight runs along the escort's own +z axis.
    EXPECT_NEAR(glm::dot(glm::normalize(moved), heading * eng::Vec3(0, 0, 1)), 1, 1e-4f);
}

TEST(Escort, EscortSpeedStopsGrowingBeforeItOverflows) {
    struct Case {
        const char* name;
        float speed, flying;
    };
    // The first case starts both rates at 5. In the second, one arrives long before the other: 990
    // needs two frames, 0.5 about 764. The third begins above the limit and must stay unchanged.
    for (const Case c : {Case{"play2_escort_cap_default", 5, 5}, Case{"play2_escort_cap_mixed", 0.5f, 990},
                         Case{"play2_escort_cap_above", 1500, 4000}}) {
        SCOPED_TRACE(c.name);
        Escort e(c.name);
        NPC_COIN& npc = e.npc();
        npc.speed = c.speed;
        npc.EP_speed = c.flying;
        e.hoverOver();
        while (!npc.GUIDE_ON) gametest::frames(*e.w, 1);
        // Every frame after waking multiplies both rates by 1.01 until they reach 1000, where they stay.
        float speed = npc.speed, flying = npc.EP_speed;
        // Without the limit, 5 * 1.01^n would pass the largest float after roughly 8750 frames, so
        // 12000 are enough to show it. A failure in an earlier case skips this long loop.
        for (int i = 0; i < 12000 && !testing::Test::HasFailure(); ++i) {
            gametest::frames(*e.w, 1);
            const float nextSpeed = speed >= 1000 ? speed : std::min(speed * 1.01f, 1000.0f);
            const float nextFlying = flying >= 1000 ? flying : std::min(flying * 1.01f, 1000.0f);
            ASSERT_FLOAT_EQ(npc.speed, nextSpeed) << "frame " << i;
            ASSERT_FLOAT_EQ(npc.EP_speed, nextFlying) << "frame " << i;
            // The model goes on from its own value, not the component's, so small differences add
            // up and show.
            speed = nextSpeed;
            flying = nextFlying;
        }
        EXPECT_FLOAT_EQ(npc.speed, std::max(c.speed, 1000.0f));
        EXPECT_FLOAT_EQ(npc.EP_speed, std::max(c.flying, 1000.0f));
        EXPECT_TRUE(finite(e.body().position()));
        const eng::Quat r = e.body().rotation();
        EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
        // Even at full rate it stays with the plane, overshooting by at most a frame's flight.
        EXPECT_LT(glm::length(e.probe().position() - e.body().position()), npc.EP_speed * gametest::kFrame * 2);
    }
}

TEST(CoinPile, TakesItsValueATenthOfASecondAfterItsSequenceStartsOnTheFirstCoinItHolds) {
    Scene s("play2_pile", "PLAY2_COIN_PILE");
    COIN& hidden = *s.at("HIDDEN").findChild("PICKUP")->getComponent<COIN>();
    COIN& second = *s.at("HIDDEN").findChild("SECOND")->getComponent<COIN>();
    COIN& self = *s.at("SELF_ROOT").findChild("PICKUP")->getComponent<COIN>();
    // PILE_EMPTY is started too, but nothing is expected of it beyond not disturbing the run.
    for (const char* pile : {"PILE_HIDDEN", "PILE_SELF", "PILE_EMPTY"})
        s.at(pile).getComponent<COIN_MANY>()->startSequence("MANY_COIN_TR");
    // The wait of 0.1 s lies between the two checks: 5 frames are 0.083 s, 7 frames 0.117 s.
    gametest::frames(*s.w, 5);  // 0.083 s
    EXPECT_FLOAT_EQ(hidden.COIN_PLUS, 1);
    EXPECT_FLOAT_EQ(self.COIN_PLUS, 1);
    gametest::frames(*s.w, 2);
    EXPECT_FLOAT_EQ(hidden.COIN_PLUS, 250);  // found although still hidden
    EXPECT_FLOAT_EQ(second.COIN_PLUS, 1);    // only the first coin of the pile
    EXPECT_FLOAT_EQ(self.COIN_PLUS, 40);     // the pile's object may be the coin itself

    // The pile pays its value when taken.
    s.at("HIDDEN").findChild("PICKUP")->setActive(true);
    s.at("PROBE").transform().setPosition({0, 0, 10});
    gametest::frames(*s.w, 2);
    // 250 shows that the coin pays the value it was given, not its first value of 1.
    EXPECT_FLOAT_EQ(EP_LV_MANAGER::instance->COIN_SCORE, 250);
    EXPECT_FALSE(s.at("HIDDEN").activeSelf());
}

TEST(DiagnosticCoins, EachTapAddsTenThousandToThePurseWhichTheNextSaveWrites) {
    auto w = gametest::makeWorld("play2_coin_button");
    auto finger = std::make_shared<eng::ScriptedInput>();
    w->setInputSource(finger);
    ASSERT_TRUE(w->storage().writeText("save", R"({"coin":500})"));
    ASSERT_TRUE(w->loadSceneNow("PLAY2_COIN_BUTTON"));
    const eng::Vec2 button{292, 600};
    const eng::Vec2 beside{20, 20};
    auto tap = [&](std::uint64_t down, std::uint64_t up, eng::Vec2 at) {
        finger->add(down, {Kind::PointerDown, at, eng::Key::Space});
        finger->add(up, {Kind::PointerUp, at, eng::Key::Space});
    };
    tap(3, 8, button);  // held for several frames, still one tap
    // A tap off the button must pay nothing; if it did, the last purse would be 30500 instead of
    // 20500.
    tap(12, 13, beside);
    tap(16, 17, button);
    while (w->time().frame < 10) w->frame(gametest::kFrame);
    EXPECT_FLOAT_EQ(data::record()->coin, 10500);
    while (w->time().frame < 20) w->frame(gametest::kFrame);
    EXPECT_FLOAT_EQ(data::record()->coin, 20500);

    // Parses the stored text anew on each call, so it shows what was saved and not the record in
    // memory.
    auto onFile = [&] { return data::recordFromJson(*w->storage().readText("save"), nullptr)->coin; };
    EXPECT_FLOAT_EQ(onFile(), 500);
    DataManager::instance->SaveData();
    EXPECT_FLOAT_EQ(onFile(), 20500);
}

TEST(ItemDrift, DriftsTowardTheMiddleAlongItsOwnSideAxisAndTurnsBackOnlyAtTheEdge) {
    Scene s("play2_item_drift", "PLAY2_ITEM_DRIFT");
    struct Case {
        const char* name;
        bool right;
        eng::Vec3 after;  // world position after 50 physics steps
    };
    // ITEM_MIDDLE goes from x = 0 to -1.5 in 50 steps, which makes the drift 0.03 per step.
    const Case cases[] = {
        {"ITEM_LEFT", true, {0, 0, 0}},          // world x < 0 drifts right
        {"ITEM_RIGHT", false, {0, 0, 10}},       // the scene's RIGHT is replaced on start
        {"ITEM_MIDDLE", false, {-1.5f, 0, 20}},  // x = 0 counts as the right half
        {"ITEM_TURNED", true, {-3, 0, 27}},      // its own right axis is world -z
        {"ITEM_NESTED", true, {1, 0, 40}},       // world x decides, not the local one
    };
    for (int i = 0; i < 50; ++i) s.w->frame(0.02f);  // one physics step each
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.at(c.name).getComponent<ITEM_MOVE>()->RIGHT, c.right);
        const eng::Vec3 now = s.at(c.name).transform().position();
        EXPECT_NEAR(glm::length(now - c.after), 0, 1e-3f) << now.x << " " << now.y << " " << now.z;
    }

    // Another second gives the last two items time to meet what lies in their way; their positions
    // are then only bounded, not compared exactly.
    s.run(1);
    // Turned back by the edge (tagged "EP_END") it drifts left, well behind where it began.
    eng::SceneObject& bounce = s.at("ITEM_BOUNCE");
    EXPECT_FALSE(bounce.getComponent<ITEM_MOVE>()->RIGHT);
    EXPECT_LT(bounce.transform().position().x, -5);
    // Any other tag is passed through.
    eng::SceneObject& pass = s.at("ITEM_PASS");
    EXPECT_TRUE(pass.getComponent<ITEM_MOVE>()->RIGHT);
    EXPECT_GT(pass.transform().position().x, 2.5f);
}
