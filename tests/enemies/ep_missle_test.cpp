/*
 * Runs enemy missiles and their launchers in a loaded battle scene and checks their timing,
 * damage, speed and fate on contact. Each test builds its own Battery, and with it a world, sets a
 * few public fields, runs frames and then reads the outcome from the objects themselves.
 * Difficulty figures go through the shared EP_LV_MANAGER::instance and are set before the first
 * frame, so that a gun finds them in place when it starts.
 */
#include <gtest/gtest.h>

#include "data/ep_lv_manager.h"
#include "enemies/ep_missle.h"
#include "stage/pp_energy.h"
#include "tests/game_world.h"

namespace {

struct Battery {
    std::unique_ptr<eng::World> w;
    explicit Battery(const std::string& name) : w(gametest::makeWorld(name)) {
        // EXPECT_TRUE, because gtest's fatal ASSERT checks return from the function and can't be
        // used in a constructor. A failed load is reported and the test body still runs.
        EXPECT_TRUE(w->loadSceneNow("COMBAT_BATTERY"));
    }
    std::vector<eng::SceneObject*> missiles() const {
        std::vector<eng::SceneObject*> out;
        w->forEachObject([&](eng::SceneObject& o) { if (o.name() == "COMBAT_EP_SHOT(Clone)") out.push_back(&o); });
        return out;
    }
    eng::SceneObject& missileAt(eng::Vec3 p) {
        return w->spawn(*w->findTemplate("COMBAT_EP_SHOT"), p, eng::Quat{1, 0, 0, 0});
    }
    // The tag doubles as the object's name. The collider keeps its default size unless the caller
    // changes it, as the side edge test does.
    eng::SceneObject& volume(const char* tag, eng::Vec3 p) {
        eng::SceneObject& v = w->createObject(tag);
        v.setTag(tag);
        v.transform().setPosition(p);
        v.addComponent<eng::Collider>();
        return v;
    }
};

}  // namespace

TEST(BurstLauncher, ScalesToTheDifficultyAndFiresFromTheFirstStepOfEachFiringPhase) {
    Battery b("combat_burst");
    EP_LV_MANAGER::instance->EP_MISSLE_PLUS = 13;
    EP_LV_MANAGER::instance->EP_MISSLE_SPEED_PLUS = 13;
    auto* gun = gametest::componentOn<EP_MISSLE_0>(*b.w, "BURST");
    // The cap of 60 frames ends the loop if the firing phase never opens. The time check below
    // then catches it, as the phase must open about 0.3 s in.
    int frame = 0;
    while (!gun->SHOT_ON && frame++ < 60) {
        b.w->frame(gametest::kFrame);
        if (!gun->SHOT_ON) {
            EXPECT_TRUE(b.missiles().empty()) << "a missile left in the quiet phase";
        }
    }
    EXPECT_NEAR(gun->missle_DAMAGE, 43.7f, 1e-4f);
    EXPECT_NEAR(gun->missle_SPEED, 3.74f, 1e-4f);
    EXPECT_NEAR(b.w->time().time, 0.3, 0.02);
    b.w->frame(gametest::kFrame);
    ASSERT_EQ(b.missiles().size(), 1u) << "the first step of the firing phase fires";
    gametest::frames(*b.w, 18);  // to the end of the firing phase
    const auto fired = b.missiles();
    EXPECT_GE(fired.size(), 3u);
    EXPECT_LE(fired.size(), 4u);
    for (eng::SceneObject* m : fired) {
        auto* em = m->getComponent<EP_MISSLE>();
        // Each missile has to carry the gun's scaled figures, not the ones its template came with.
        EXPECT_NEAR(em->DAMAGE, 43.7f, 1e-4f);
        EXPECT_NEAR(em->SPEED, 3.74f, 1e-4f);
        EXPECT_NEAR(m->transform().eulerAngles().x, 0, 1e-3f) << "missiles fly level";
    }
}

TEST(EnemyMissile, GroundGuardPushesASinkingMissileBackAboveGround) {
    Battery b("combat_ground");
    gametest::frames(*b.w, 1);
    eng::SceneObject& m = b.missileAt({30, -1, 0});
    gametest::frames(*b.w, 30);
    EXPECT_GT(m.transform().position().y, 0);
    // The guard may overshoot the ground by one 0.02 s step of lift at most, so a missile that
    // kept rising once above it would fail here.
    EXPECT_LE(m.transform().position().y, EP_MISSLE::kLift * 0.02f + 1e-4f);
}

TEST(EnemyMissile, ContactOutcomeByTag) {
    struct Case {
        const char* tag;
        // A row with gone set expects the object destroyed, and its active value is not looked at.
        // BOOM without destroyNo is the case between: the missile is switched off but still
        // exists.
        bool destroyNo;
        bool gone, active;
    };
    const Case cases[] = {
        {"Player", false, true, false},   {"EP_END", false, true, false}, {"EP_START", false, true, false},
        {"BOOM", false, false, false},    {"Player", true, false, true},  {"BOOM", true, false, true},
        {"EP_END", true, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        Battery b("combat_contact_" + std::to_string(n++));
        gametest::frames(*b.w, 1);
        // The Ref reads as null once the missile is destroyed, which is how the outcome is told
        // below; a plain reference would dangle.
        eng::Ref<eng::SceneObject> m = &b.missileAt({30, 5, 0});
        m->getComponent<EP_MISSLE>()->DESTROY_NO = c.destroyNo;
        b.volume(c.tag, {30, 5, 0});
        gametest::frames(*b.w, 3);
        const std::string what = std::string(c.tag) + (c.destroyNo ? " kept" : "");
        EXPECT_EQ(m == nullptr, c.gone) << what;
        if (m) {
            EXPECT_EQ(m->activeSelf(), c.active) << what;
        }
    }
}

TEST(EnemyMissile, ASideEdgeEndsOnlyAMissileFlyingOutwards) {
    // The right-hand edge stands at +x; the left-hand one at -x. A missile pointing away from the play area
    // ends there, one flying in from beyond it keeps going.
    struct Case {
        float edgeX, heading;
        bool gone;
    };
    // Heading 90 points to +x and -90 to -x, so a missile flies outwards when edgeX and heading
    // have the same sign. Heading 0 runs along the edge and counts as not outwards.
    const Case cases[] = {{60, 90, true}, {60, -90, false}, {-60, -90, true}, {-60, 90, false}, {60, 0, false}};
    int n = 0;
    for (const Case& c : cases) {
        Battery b("combat_side_" + std::to_string(n++));
        gametest::frames(*b.w, 1);
        eng::SceneObject& edge = b.volume("EP_SIDE", {c.edgeX, 5, 0});
        edge.getComponent<eng::Collider>()->size = {80, 10, 10};
        // Three quarters of the way out, at x = 45 for the edge at 60: 15 from its centre, so
        // inside the 80 wide box from the first frame.
        eng::Ref<eng::SceneObject> m = &b.missileAt({c.edgeX * 0.75f, 5, 0});
        m->transform().setEulerAngles({0, c.heading, 0});
        gametest::frames(*b.w, 3);
        EXPECT_EQ(m == nullptr, c.gone) << "edge at " << c.edgeX << ", heading " << c.heading;
    }
}

TEST(PreMadeMissile, TakesItsDamageFromThePlayersEnergyAndParks) {
    Battery b("combat_hide_hit");
    eng::SceneObject& player = b.volume("Player", {30, 5, 0});
    auto& energy = player.addComponent<PP_ENERGY>();
    gametest::frames(*b.w, 2);
    // Set only after the component has run two frames, so nothing it does on starting can change
    // the figure the hit is measured from.
    energy.PP_ENEGY = 100;
    eng::SceneObject& m = b.w->createObject("HIDE_MISSILE");
    m.transform().setPosition({30, 5, 0});
    m.addComponent<eng::Collider>();
    m.addComponent<EP_MISSLE_HIDE>().DAMAGE = 15;
    gametest::frames(*b.w, 3);
    // 100 - 15 = 85: one hit is taken although three frames run with the two overlapping. The
    // missile is then switched off, not destroyed, so m is still valid.
    EXPECT_FLOAT_EQ(energy.PP_ENEGY, 85);
    EXPECT_FALSE(m.activeSelf());
}

TEST(VolleyLauncher, LaunchesTenMissilesApartThenPausesAndReusesThem) {
    Battery b("combat_volley");
    eng::SceneObject& root = b.w->createObject("VOLLEY");
    // Kept inactive until the settings, the missiles and the ten slots are in place, so the
    // launcher doesn't start half set up.
    root.setActive(false);
    root.transform().setPosition({40, 3, 0});
    auto& volley = root.addComponent<EP_MISSLE_HIDE_0>();
    volley.PATEN_WAIT_1 = 0.5f;
    volley.Shotinterval = 0.1f;
    // With no speed a launched missile stays where it is put, which lets the position checks at
    // the end be exact.
    volley.missle_SPEED = 0;
    volley.missle_DAMAGE = 7;
    std::vector<eng::SceneObject*> ms;
    for (int i = 0; i < EP_MISSLE_HIDE_0::kVolley; ++i) {
        std::string name = std::to_string(i + 1);
        name.insert(0, 1, 'M');
        eng::SceneObject& m = b.w->createObject(name, &root);
        m.addComponent<EP_MISSLE_HIDE>();
        m.setActive(false);
        ms.push_back(&m);
    }
    // Only the first entry names std::pair; the bare braces after it take their type from that
    // one. Indexes run to 9, so kVolley must be at least 10.
    for (auto [i, slot] : {std::pair{0, &volley.missle_1}, {1, &volley.missle_2}, {2, &volley.missle_3},
                           {3, &volley.missle_4}, {4, &volley.missle_5}, {5, &volley.missle_6}, {6, &volley.missle_7},
                           {7, &volley.missle_8}, {8, &volley.missle_9}, {9, &volley.missle_10}})
        slot->reset(ms[i]);
    root.setActive(true);
    auto launched = [&] { return std::count_if(ms.begin(), ms.end(), [](auto* m) { return m->activeSelf(); }); };
    // Takes a point in world time, not a duration. The small slack stops rounding in the summed
    // 0.01 s frames from adding one frame too many.
    auto runUntil = [&](double t) {
        while (b.w->time().time < t - 1e-6) b.w->frame(0.01f);
    };
    // Launches are due at 0.5 s and then every 0.1 s, so the ninth comes at 1.3 and the tenth at
    // 1.4. The checks sit between those times, clear of frame rounding.
    runUntil(0.45);
    EXPECT_EQ(launched(), 0);
    runUntil(0.55);
    EXPECT_EQ(launched(), 1);
    EXPECT_EQ(ms[0]->parent(), nullptr);
    EXPECT_FLOAT_EQ(ms[0]->getComponent<EP_MISSLE_HIDE>()->DAMAGE, 7);
    runUntil(1.35);
    EXPECT_EQ(launched(), 9);
    runUntil(1.5);
    EXPECT_EQ(launched(), 10);
    EXPECT_TRUE(volley.missle_COUNT_on);
    // The first missile, moved off, is taken back at the start of the next volley.
    ms[0]->transform().setPosition({0, 50, 0});
    // The pause of 0.5 s after the tenth launch at 1.4 ends near 1.9, so at 1.85 the missile is
    // still where the test moved it and by 2.1 it is back at the launcher.
    runUntil(1.85);
    EXPECT_NEAR(ms[0]->transform().position().y, 50, 1e-4f);
    runUntil(2.1);
    EXPECT_NEAR(glm::distance(ms[0]->transform().position(), eng::Vec3(40, 3, 0)), 0, 1e-3f);
}

TEST(MissileSpeedOverride, ReplacesTheScaledSpeedShortlyAfterActivation) {
    Battery b("combat_move");
    EP_LV_MANAGER::instance->EP_MISSLE_SPEED_PLUS = 40;
    gametest::frames(*b.w, 2);
    auto* gun = gametest::componentOn<EP_MISSLE_0>(*b.w, "BURST_REF");
    EXPECT_GT(gun->missle_SPEED, 4);
    eng::SceneObject* move = nullptr;
    // MOVE starts inactive, so it is picked out by walking the whole scene, which visits inactive
    // objects too.
    b.w->forEachObject([&](eng::SceneObject& o) { if (o.name() == "MOVE") move = &o; });
    move->setActive(true);
    gametest::frames(*b.w, 5);
    EXPECT_GT(gun->missle_SPEED, 4);
    gametest::frames(*b.w, 2);
    EXPECT_FLOAT_EQ(gun->missle_SPEED, 8);
}
