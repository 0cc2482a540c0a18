// Each enemy kind beyond the first five, in the group the stages place it in
// (tests/assets/scenes/ROSTER_<kind>.json, written by tools/scenes/enemy_templates.py
// from the shipped templates), met by a fresh save's plane: the scene loads without
// a complaint; while the plane's guns are off the kind moves (a body travels or a
// gun, head or ring turns) and attacks (its shots or beam are out, or, for the
// drones, they dive past the plane's row); then the autopilot takes over and the
// kind falls to its fire or leaves the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "engine/engine.h"
#include "game/game.h"
#include "tests/temp_dir.h"
#include "weapons/pp_missle_pool.h"

namespace {

enum class Attack { Shots, Dive };

struct Kind {
    const char* scene;
    Attack attack;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.scene; }

struct Body {
    eng::Ref<eng::SceneObject> object;
    eng::Vec3 start;
};

struct Part {
    eng::Ref<eng::SceneObject> object;
    eng::Quat turn;
};

bool turned(const eng::Quat& a, const eng::Quat& b) {
    return std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) < 0.999f;
}

void collect(eng::SceneObject& o, std::vector<Body>& bodies, std::vector<Part>& parts) {
    if (o.compareTag("ENEMY_PLANE")) bodies.push_back({eng::Ref<eng::SceneObject>(&o), o.transform().position()});
    parts.push_back({eng::Ref<eng::SceneObject>(&o), o.transform().rotation()});
    for (const auto& c : o.children()) collect(*c, bodies, parts);
}

class RosterKind : public ::testing::TestWithParam<Kind> {};

TEST_P(RosterKind, MovesAttacksAndFallsOrLeaves) {
    const Kind& k = GetParam();
    std::vector<std::string> complaints;
    const eng::LogSink previous = eng::setLogSink([&](eng::LogLevel level, std::string_view m) {
        if (level >= eng::LogLevel::Warning && m.find("outside the stage tables") == std::string_view::npos)
            complaints.emplace_back(m);
    });
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, std::string(SKY_TEST_DIR) + "/assets"};
    s.dataDir = testdirs::fresh(std::string("roster_") + k.scene);
    eng::World w(s);
    game::registerComponents(w.registry());
    ASSERT_TRUE(w.loadSceneNow(k.scene));
    eng::SceneObject* group = nullptr;
    for (auto& r : w.roots())
        if (r->name() == "GROUP") group = r.get();
    ASSERT_TRUE(group);

    std::vector<Body> bodies;
    std::vector<Part> parts;
    bool attacked = false, awake = false, moved = false, piloted = false;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        w.frame(1.0f / 60.0f);
        if (!awake && group->activeInHierarchy()) {
            awake = true;
            collect(*group, bodies, parts);
        }
        // The plane's guns (main and wing) hold their fire until the kind has shown what it does.
        w.forEachObject([&](eng::SceneObject& o) {
            if (PP_MISSLE_0* gun = o.getComponent<PP_MISSLE_0>()) gun->setEnabled(piloted);
        });
        if (!awake) continue;
        eng::SceneObject* plane = w.find("PLAYER_PLANE_0(Clone)");
        for (const Body& b : bodies) {
            if (!b.object) continue;
            const eng::Vec3 p = b.object->transform().position();
            const float dx = p.x - b.start.x, dz = p.z - b.start.z;
            moved = moved || std::sqrt(dx * dx + dz * dz) > 0.5f;
            if (k.attack == Attack::Dive && plane && p.z < plane->transform().position().z) attacked = true;
        }
        for (const Part& part : parts)
            if (part.object && part.object->activeInHierarchy() && turned(part.object->transform().rotation(), part.turn))
                moved = true;
        if (k.attack == Attack::Shots)
            w.forEachObject([&](eng::SceneObject& o) {
                if (o.activeInHierarchy() && o.compareTag("EP_MISSLE")) attacked = true;
            });
        if (!piloted && ((moved && attacked) || frame > 60 * 30)) {
            piloted = true;
            w.setInputSource(std::make_shared<app::Autopilot>(w));
        }
    }
    eng::setLogSink(previous);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    ASSERT_TRUE(awake) << "the group never woke";
    ASSERT_FALSE(bodies.empty()) << "the group holds no enemy";
    int left = 0;
    for (const Body& b : bodies) left += !b.object || !b.object->activeInHierarchy();
    EXPECT_TRUE(moved) << "nothing in the group moved or turned";
    EXPECT_TRUE(attacked) << "the group never attacked";
    EXPECT_EQ(left, static_cast<int>(bodies.size())) << "still there at the end: " << bodies.size() - left;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RosterKind,
    ::testing::Values(Kind{"ROSTER_EP_BOMBER", Attack::Shots}, Kind{"ROSTER_EP_GUNSHIP", Attack::Shots},
                      Kind{"ROSTER_EP_WALKER", Attack::Shots}, Kind{"ROSTER_EP_TRAIN", Attack::Shots},
                      Kind{"ROSTER_EP_ROCKET_TRUCK", Attack::Shots}, Kind{"ROSTER_EP_LASER_TOWER", Attack::Shots},
                      Kind{"ROSTER_EP_DRONE", Attack::Dive}, Kind{"ROSTER_EP_SPINNER", Attack::Shots}),
    [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.scene).substr(7); });

}  // namespace
