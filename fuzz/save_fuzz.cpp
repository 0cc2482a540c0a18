// The save reader behind the local store. Whatever the file holds, the store
// either loads it (and what it writes back reads as the same record) or keeps
// the record in memory and, at its first save, keeps the file aside byte for
// byte before writing a fresh one.
#include <cstddef>
#include <cstdint>

#include "data/data_manager.h"
#include "data/player_data.h"
#include "engine/engine.h"
#include "fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::filesystem::path dir = fuzz::scratch("save");
    static eng::World* world = [] {
        fuzz::quietLog();
        eng::WorldSettings s;
        s.dataDir = dir;
        auto* w = new eng::World(s);
        w->registry().add<DataManager>("DataManager");
        return w;
    }();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::error_code ec;
    std::filesystem::remove(dir / "save.unreadable", ec);
    fuzz::writeFile(dir / "save", input);

    eng::SceneObject& holder = world->createObject("DATA_MANAGER");
    DataManager& store = holder.addComponent<DataManager>();
    FUZZ_CHECK(DataManager::instance.get() == &store);
    std::string error;
    const std::optional<data::PlayerData> read = data::recordFromJson(input, &error);
    if (read) FUZZ_CHECK(store.nowPlayer == *read);
    else FUZZ_CHECK(store.nowPlayer == data::initialRecord());

    store.SaveData();
    world->storage().flush();  // saves are written off the frame; read what landed
    const std::string written = fuzz::readFile(dir / "save");
    const std::optional<data::PlayerData> back = data::recordFromJson(written, &error);
    FUZZ_CHECK(back && *back == store.nowPlayer);
    FUZZ_CHECK(data::recordToJson(*back) == written);
    if (read) FUZZ_CHECK(!std::filesystem::exists(dir / "save.unreadable"));
    else FUZZ_CHECK(fuzz::readFile(dir / "save.unreadable") == input);

    world->destroy(holder);
    world->frame(0);
    FUZZ_CHECK(!DataManager::instance);
    return 0;
}
