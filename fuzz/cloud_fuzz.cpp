// The cloud slot's decoder, through a download from a scripted platform: whatever
// the slot holds, the player's record either becomes the downloaded record of this
// game (range-checked, and what lands in the local save reads back as it) or stays
// exactly as it was, with the local save untouched. A download never uploads.
#include <cstddef>
#include <cstdint>

#include "data/data_manager.h"
#include "data/player_data.h"
#include "engine/engine.h"
#include "fuzz/fuzz_util.h"
#include "services/game_manager.h"
#include "services/scripted_platform.h"

namespace {

struct Rig {
    std::filesystem::path dir = fuzz::scratch("cloud");
    eng::World* world = nullptr;
    DataManager* store = nullptr;
    GameManager* manager = nullptr;
    std::shared_ptr<services::ScriptedPlatform> slot = std::make_shared<services::ScriptedPlatform>();

    Rig() {
        fuzz::quietLog();
        eng::WorldSettings s;
        s.dataDir = dir;
        world = new eng::World(s);  // lives as long as the process, as the game's does
        world->registry().add<DataManager>("DataManager");
        world->registry().add<GameManager>("GameManager");
        store = &world->createObject("DATA_MANAGER").addComponent<DataManager>();
        eng::SceneObject& holder = world->createObject("GameManager");
        manager = &holder.addComponent<GameManager>();
        manager->setClient(slot);
        for (int i = 0; i < 3; ++i) world->frame(1.0f / 60.0f);  // start, then the sign-in's completion
    }
};

// The player's progress before every download: a record that differs from a new one.
data::PlayerData progress() {
    data::PlayerData r = data::initialRecord();
    r.coin = 825.5f;
    r.TOTAL_SCORE = 445;
    r.FINAL_NUM = 3;
    r.PP_NUMBER = 2;
    r.ST_CLEAR_1_NUMBER[1] = 4;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static Rig rig;
    FUZZ_CHECK(rig.manager->GP_Sign_ON);
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const data::PlayerData before = progress();
    const std::string beforeText = data::recordToJson(before);
    rig.store->nowPlayer = before;
    rig.store->SaveData();
    rig.world->storage().flush();
    FUZZ_CHECK(rig.world->storage().readText("save") == beforeText);

    rig.slot->slot = input;
    rig.slot->commits.clear();
    const int readsBefore = rig.slot->reads;
    rig.manager->SAVE_ON = false;
    rig.manager->Load();
    for (int i = 0; i < 4; ++i) rig.world->frame(1.0f / 60.0f);
    FUZZ_CHECK(rig.slot->reads == readsBefore + 1);
    FUZZ_CHECK(rig.slot->pendingCompletions() == 0);
    rig.world->storage().flush();

    std::string error;
    const std::optional<data::PlayerData> decoded = services::cloudRecordFromBytes(input, &error);
    const bool ours = decoded && decoded->PHO == data::kRecordMarker;
    if (!decoded) FUZZ_CHECK(!error.empty());
    const std::optional<std::string> file = rig.world->storage().readText("save");
    FUZZ_CHECK(file);
    if (ours) {
        FUZZ_CHECK(rig.store->nowPlayer == *decoded);
        const std::optional<data::PlayerData> landed = data::recordFromJson(*file, &error);
        FUZZ_CHECK(landed && *landed == *decoded);
    } else {
        FUZZ_CHECK(rig.store->nowPlayer == before);
        FUZZ_CHECK(*file == beforeText);
    }
    FUZZ_CHECK(rig.slot->commits.empty());
    return 0;
}
