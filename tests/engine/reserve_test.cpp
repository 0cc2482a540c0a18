// What a scene can hold at once is made at its load from its data: kept copies
// for the templates its objects name, and sequence runs and coroutine frames for
// the sequences its components can run. None of it may show to the game.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/probe.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Its sequence's body notes each run; a load that ran it while making its frame would show.
struct Blinker : eng::Component {
    static inline int bodies = 0;
    static void describe(eng::TypeBuilder<Blinker>& t) { t.sequence("BLINK", &Blinker::BLINK); }
    eng::Sequence BLINK() {
        ++bodies;
        co_await eng::wait(1);
    }
};

std::unique_ptr<eng::World> makeWorld(const fs::path& root) {
    eng::WorldSettings s;
    s.assetRoots = {root};
    s.dataDir = root / "data";
    auto w = std::make_unique<eng::World>(s);
    w->registry().add<probe::Probe>("Probe");
    w->registry().add<Blinker>("Blinker");
    return w;
}

}  // namespace

TEST(SceneReserve, EachReferenceToATemplateKeepsACopyAheadThatSpawnsReuseAndNoLoadAddsTwice) {
    const fs::path root = testdirs::fresh("scene_reserve_copies");
    // SHOT names SPARK twice; SPARK names nothing. The scene names SHOT from three launchers,
    // one of them switched off, and a plain object that is not a template.
    write(root / "templates" / "SPARK.json", R"({"name": "SPARK", "tag": "Spark"})");
    write(root / "templates" / "SHOT.json",
          R"({"name": "SHOT", "tag": "Shot", "components": [{"type": "Probe", "label": "shot", "targets": ["$SPARK", "$SPARK"]}]})");
    write(root / "scenes" / "RANGE.json", R"({"objects": [
        {"name": "GUN_A", "components": [{"type": "Probe", "target": "$SHOT"}]},
        {"name": "GUN_B", "components": [{"type": "Probe", "target": "$SHOT"}]},
        {"name": "GUN_C", "active": false, "components": [{"type": "Probe", "target": "$SHOT", "peer": "#PLAIN"}]},
        {"name": "PLAIN", "id": "PLAIN", "components": [{"type": "Probe", "target": "#PLAIN"}]}
    ]})");
    auto w = makeWorld(root);
    probe::journal().clear();
    ASSERT_TRUE(w->loadSceneNow("RANGE"));
    eng::SceneObject* shot = w->findTemplate("SHOT");
    eng::SceneObject* spark = w->findTemplate("SPARK");
    ASSERT_TRUE(shot && spark);
    EXPECT_EQ(w->keptCopies(*shot), 3u);
    EXPECT_EQ(w->keptCopies(*spark), 2u);
    EXPECT_EQ(w->find("PLAIN(Clone)"), nullptr);
    // Kept copies are not in the scene: no hooks, no index entries.
    EXPECT_TRUE(w->findAllWithTag("Shot").empty());
    EXPECT_TRUE(probe::linesOf("shot.").empty());

    // All three in flight at once come from the reserve, and are fresh copies.
    probe::journal().clear();
    std::vector<eng::SceneObject*> fired;
    for (int i = 0; i < 3; ++i) fired.push_back(&w->spawn(*shot));
    EXPECT_EQ(w->keptCopies(*shot), 0u);
    EXPECT_EQ(w->findAllWithTag("Shot").size(), 3u);
    EXPECT_EQ(fired[0]->name(), "SHOT(Clone)");
    EXPECT_EQ(fired[2]->getComponent<probe::Probe>()->targets[1].get(), spark);
    EXPECT_EQ(probe::linesOf("shot.create").size(), 3u);
    for (eng::SceneObject* o : fired) w->destroy(*o);
    w->frame(0.02f);
    EXPECT_EQ(w->keptCopies(*shot), 3u);

    // The same scene again tops the reserve up to what it names; it adds none twice.
    ASSERT_TRUE(w->loadSceneNow("RANGE"));
    EXPECT_EQ(w->keptCopies(*shot), 3u);
    EXPECT_EQ(w->keptCopies(*spark), 2u);
}

TEST(SceneReserve, SequenceFramesMadeAtTheLoadRunNoGameCode) {
    const fs::path root = testdirs::fresh("scene_reserve_frames");
    write(root / "templates" / "BLINKER.json", R"({"name": "BLINKER", "components": [{"type": "Blinker"}]})");
    write(root / "scenes" / "LIGHTS.json", R"({"objects": [
        {"name": "ON", "components": [{"type": "Blinker"}, {"type": "Probe", "target": "$BLINKER"}]},
        {"name": "OFF", "active": false, "components": [{"type": "Blinker"}]}
    ]})");
    auto w = makeWorld(root);
    Blinker::bodies = 0;
    ASSERT_TRUE(w->loadSceneNow("LIGHTS"));
    EXPECT_EQ(Blinker::bodies, 0);
    EXPECT_EQ(w->sequenceCount(), 0u);
    // Started for real, it runs once and waits; the runs made ahead are what it uses.
    w->find("ON")->getComponent<Blinker>()->startSequence("BLINK");
    EXPECT_EQ(Blinker::bodies, 1);
    EXPECT_EQ(w->sequenceCount(), 1u);
    w->frame(0.02f);
    EXPECT_EQ(w->sequenceCount(), 1u);
}
