// Enum fields hold states that components index tables with. Every enum field
// the game registers, found through the registry rather than listed here, takes
// each of its values from a file and refuses a number outside them: the load
// fails naming the file, the field and the allowed values, and the scene that
// was running stays.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/engine.h"
#include "game/game.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A camera and one object holding the component with the one field set.
std::string sceneWith(const std::string& type, const std::string& field, const eng::Json& value) {
    eng::Json component = {{"type", type}, {field, value}};
    eng::Json scene = {{"objects",
                        {{{"name", "Main Camera"}, {"components", {{{"type", "Camera"}}}}},
                         {{"name", "HOLDER"}, {"components", {component}}}}}};
    return scene.dump();
}

}  // namespace

TEST(EnumFields, EveryRegisteredEnumFieldTakesItsValuesAndRefusesAnyOtherNumber) {
    const fs::path root = testdirs::fresh("enum_fields");
    write(root / "scenes" / "HOLD.json", R"({"objects": [{"name": "HOLD"}]})");
    const fs::path file = root / "scenes" / "ENUM_CASE.json";
    write(file, "{}");  // catalogued now, written afresh for each case
    eng::WorldSettings s;
    s.assetRoots = {SKY_ASSET_DIR, root};
    s.dataDir = root / "data";
    eng::World w(s);
    game::registerComponents(w.registry());

    std::vector<std::string> checked;
    for (const auto& type : w.registry().all()) {
        const std::unique_ptr<eng::Component> defaults = type->make();
        for (const eng::FieldInfo& f : type->fields) {
            if (f.enumValues == 0) continue;
            const std::string name = type->name + "." + f.name;
            checked.push_back(name);
            const long long n = static_cast<long long>(f.enumValues);
            const bool list = f.write(*defaults).is_array();
            struct Case {
                long long value;
                bool loads;
            };
            for (const Case& c : {Case{-1, false}, Case{0, true}, Case{n - 1, true}, Case{n, false}, Case{INT_MAX, false}}) {
                SCOPED_TRACE(name + " = " + std::to_string(c.value));
                ASSERT_TRUE(w.loadSceneNow("HOLD"));
                write(file, sceneWith(type->name, f.name, list ? eng::Json::array({c.value}) : eng::Json(c.value)));
                eng::LogCapture log;
                EXPECT_EQ(w.loadSceneNow("ENUM_CASE"), c.loads) << log.text();
                if (c.loads) continue;
                EXPECT_TRUE(log.contains(file.string() + ": object 'HOLDER': " + name + ": " + std::to_string(c.value) +
                                         " is out of range; allowed values are 0 to " + std::to_string(n - 1)))
                    << log.text();
                EXPECT_EQ(w.activeSceneName(), "HOLD");
                EXPECT_NE(w.find("HOLD"), nullptr);
            }
        }
    }
    // The walk found the game's enum fields, the one that once crashed among them.
    EXPECT_NE(std::find(checked.begin(), checked.end(), "BOSS_23.BS23"), checked.end());
    EXPECT_NE(std::find(checked.begin(), checked.end(), "Collider.shape"), checked.end());
}
