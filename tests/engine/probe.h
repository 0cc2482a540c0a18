#pragma once
// Small test components that record what the engine calls on them.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/temp_dir.h"

namespace probe {

// One journal per test, shared by every probe of the world.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct Probe : eng::Component {
    std::string label = "p";
    eng::Ref<eng::SceneObject> target;
    eng::Ref<Probe> peer;
    std::vector<eng::Ref<eng::SceneObject>> targets;
    float value = 0;

    static void describe(eng::TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("targets", &Probe::targets)
            .field("value", &Probe::value);
    }
    void note(const std::string& what) { journal().push_back(label + "." + what); }
    void onCreate() override { note("create"); }
    void onActivate() override { note("activate"); }
    void onStart() override { note("start"); }
    void onStep() override { note("step"); }
    void onFrame() override { note("frame"); }
    void onTriggerEnter(eng::SceneObject& o) override { note("enter:" + o.name()); }
    void onTriggerExit(eng::SceneObject& o) override { note("exit:" + o.name()); }
    void onPointerDown() override { note("down"); }
    void onPointerTap() override { note("tap"); }
    void onPointerLeave() override { note("leave"); }
    void onDeactivate() override { note("deactivate"); }
    void onDestroy() override { note("destroy"); }
};

// A world with the probe registered and the test asset root, storing in a fresh directory.
inline std::unique_ptr<eng::World> makeWorld(const std::string& testName) {
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, std::string(SKY_TEST_DIR) + "/assets"};
    s.dataDir = testdirs::kept("probe_" + testName);
    std::filesystem::remove_all(s.dataDir);
    auto w = std::make_unique<eng::World>(s);
    w->registry().add<Probe>("Probe");
    journal().clear();
    return w;
}

// The journal lines that begin with the prefix, in order.
inline std::vector<std::string> linesOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : journal())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace probe
