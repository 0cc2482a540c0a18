// Every stage of the campaign, loaded the way the game loads it, in normal and
// in hard play: nothing is misspelt or missing (no warning or error), exactly one
// boss hands the stage to the clear panel and its spawner is the last the rig
// meets, and the spawners stand in the file in the order the rig meets them, so
// the file reads as the stage's timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_manager.h"
#include "enemies/ep_003.h"
#include "enemies/ep_ctrl.h"
#include "enemies/ep_missle.h"
#include "tests/e2e/stage_run.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kStages = 42;

struct Complaints {
    std::vector<std::string> lines;
    eng::LogSink previous;
    Complaints() {
        previous = eng::setLogSink([this](eng::LogLevel level, std::string_view m) {
            if (level >= eng::LogLevel::Warning) lines.emplace_back(m);
        });
    }
    ~Complaints() { eng::setLogSink(previous); }
};

// The boss components that name a clear panel: the stage's end bosses. A
// mid-stage boss names none and lets the rig fly on.
std::vector<const eng::SceneObject*> endBosses(const eng::SceneObject& o) {
    std::vector<const eng::SceneObject*> found;
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        for (const eng::FieldInfo& f : o.componentAt(i)->type().fields)
            if (f.name == "MISSION_CL" && !f.write(*o.componentAt(i)).is_null()) found.push_back(&o);
    for (auto& ch : o.children())
        for (const eng::SceneObject* b : endBosses(*ch)) found.push_back(b);
    return found;
}

struct Spawner {
    std::string name;
    float z;
    const eng::SceneObject* wakes;
};

}  // namespace

class StageScene : public ::testing::TestWithParam<int> {};

TEST_P(StageScene, LoadsCleanlyAndReadsAsItsTimeline) {
    const std::string scene = "A_STAGE_" + std::to_string(GetParam());
    auto w = e2e::makeStageWorld(SKY_ASSET_DIR, testdirs::kept("stage_scenes_" + std::to_string(GetParam())));
    for (int hard : {0, 1}) {
        SCOPED_TRACE(scene + (hard ? " hard" : " normal"));
        Complaints complaints;
        if (data::record()) data::record()->Stage_difficulty = hard;  // the record lives on from the first load
        ASSERT_TRUE(w->loadSceneNow(scene));
        ASSERT_EQ(data::record()->Stage_difficulty, hard);
        for (int i = 0; i < 30; ++i) w->frame(1.0f / 60.0f);
        EXPECT_TRUE(complaints.lines.empty()) << complaints.lines.front();

        std::vector<Spawner> spawners;
        std::vector<const eng::SceneObject*> bosses;
        for (auto& r : w->roots()) {
            if (const EP_CTRL* sp = r->getComponent<EP_CTRL>())
                spawners.push_back({r->name(), r->transform().position().z, sp->EP.get()});
            for (const eng::SceneObject* b : endBosses(*r)) bosses.push_back(b);
        }
        ASSERT_EQ(bosses.size(), 1u) << "end bosses";
        ASSERT_GE(spawners.size(), 2u);
        for (std::size_t i = 1; i < spawners.size(); ++i)
            EXPECT_LE(spawners[i - 1].z, spawners[i].z) << spawners[i].name << " stands before " << spawners[i - 1].name;
        const Spawner* bossTrigger = nullptr;
        for (const Spawner& s : spawners)
            if (s.wakes == bosses.front()) bossTrigger = &s;
        ASSERT_NE(bossTrigger, nullptr) << "nothing wakes " << bosses.front()->name();
        EXPECT_EQ(bossTrigger->z, spawners.back().z) << "a wave comes after the end boss's spawner";
        EXPECT_FALSE(bosses.front()->activeSelf()) << "the end boss is awake before its spawner";

        // A path follower hears only untagged objects (its trigger step skips the rest): its waypoints must be.
        int followers = 0;
        w->forEachObject([&](eng::SceneObject& o) {
            if (const EP_003* f = o.getComponent<EP_003>()) {
                ++followers;
                for (const auto* t : {&f->target01, &f->target02, &f->target03, &f->target04, &f->target05})
                    if (const eng::Transform* at = t->get()) {
                        EXPECT_EQ(at->object().tag(), "Untagged") << o.name() << "'s waypoint " << at->object().name();
                    }
            }
        });
        if (GetParam() == 2) {
            EXPECT_GT(followers, 0) << "no path follower to check";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllStages, StageScene, ::testing::Range(1, kStages + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "A_STAGE_" + std::to_string(i.param); });

// Enemy shots that miss fly off sideways as often as backwards: the stage furniture's side edges end them, where
// the camera cannot see, so a long stage does not pile up shots for good.
TEST(StageFurniture, ShotsLeavingSidewaysEndOffScreenAndShotsComingInAreKept) {
    auto w = e2e::makeStageWorld(SKY_ASSET_DIR, testdirs::fresh("side_edges"));
    ASSERT_TRUE(w->loadSceneNow("A_STAGE_1"));
    w->frame(1.0f / 60);
    const eng::SceneObject* shotTemplate = w->findTemplate("EP_SHOT");
    ASSERT_NE(shotTemplate, nullptr);
    const eng::Vec3 rig = w->find("MAIN_CTRL")->transform().position();
    auto shot = [&](float x, float heading) {
        eng::SceneObject& s = w->spawn(*shotTemplate, rig + eng::Vec3{x, 1, 5}, eng::Quat{1, 0, 0, 0});
        s.transform().setEulerAngles({0, heading, 0});
        s.getComponent<EP_MISSLE>()->SPEED = 10;
        return eng::Ref<eng::SceneObject>(&s);
    };
    eng::Ref<eng::SceneObject> out = shot(0, 90), in = shot(30, -90);
    for (int i = 0; i < 60; ++i) w->frame(1.0f / 60);  // 1 s: the first at x 10, the second at 20, inside
    EXPECT_TRUE(out && in);
    for (int i = 0; i < 120; ++i) w->frame(1.0f / 60);  // 3 s: the first past the right edge, the second near 0
    EXPECT_FALSE(out) << "a shot flying out to the right still lives";
    ASSERT_TRUE(in) << "a shot fired inwards from beyond the edge was ended";
    for (int i = 0; i < 180; ++i) w->frame(1.0f / 60);  // 6 s: the second past the left edge
    EXPECT_FALSE(in) << "a shot flying out to the left still lives";
}

