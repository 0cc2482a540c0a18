#include "data/data_manager.h"

void DataManager::describe(eng::TypeBuilder<DataManager>& t) {
    t.field("nowPlayer", &DataManager::nowPlayer)
        .field("path", &DataManager::path)
        .field("filename", &DataManager::filename)
        .field("data", &DataManager::data)
        .field("data_BACKUP", &DataManager::data_BACKUP);
}

void DataManager::onCreate() {
    // A store made by a later load of its scene stays inert and dies with that scene.
    if (!claimInstance(*this)) return;
    object().keepAcrossLoads();
    path = world().storage().directory().string() + "/";
    LoadData();
}

bool DataManager::LoadData() {
    eng::Storage& storage = world().storage();
    // Another game may be writing the folder now: its save would replace this game's progress.
    if (storage.access() == eng::Storage::Access::Lost) {
        eng::logWarning("save '" + filename + "' not loaded: the data folder is not this game's any more; keeping the record in memory");
        return false;
    }
    std::optional<std::string> text = storage.readText(filename);
    if (!text) {
        if (storage.exists(filename)) {
            eng::logWarning("save '" + filename + "' cannot be read; keeping the record in memory");
            unreadableOnDisk_ = true;
        }
        return false;
    }
    data = *text;
    std::string error;
    std::optional<data::PlayerData> loaded = data::recordFromJson(data, &error);
    if (!loaded) {
        eng::logWarning("save '" + filename + "' not loaded: " + error + "; keeping the record in memory");
        unreadableOnDisk_ = true;
        return false;
    }
    nowPlayer = std::move(*loaded);
    unreadableOnDisk_ = false;
    eng::logInfo("로드성공");
    return true;
}

// The text is made here, so the file holds the record as it is now; the durable
// write happens on the storage's writer, off the frame.
void DataManager::SaveData() {
    data = data::recordToJson(nowPlayer);
    if (unreadableOnDisk_ && !moveAsideUnreadable()) return;
    eng::Storage& storage = world().storage();
    // A folder the store refuses has been reported once already, with its reason.
    if (!storage.writeTextLater(filename, data) && storage.access() == eng::Storage::Access::Ready)
        eng::logWarning("save '" + filename + "' not written; the next save writes the whole record again");
}

// The first write would destroy the only copy of a file we could not read, so it is
// kept aside under a name of its own; earlier kept copies are never replaced.
bool DataManager::moveAsideUnreadable() {
    eng::Storage& storage = world().storage();
    if (storage.exists(filename)) {
        const std::optional<std::string> aside = storage.moveAside(filename, filename + ".unreadable");
        if (!aside) {
            eng::logError("save '" + filename + "' could not be kept aside; not overwriting it");
            return false;
        }
        eng::logWarning("unreadable save kept as '" + *aside + "'");
    }
    unreadableOnDisk_ = false;
    return true;
}

namespace data {

void saveRecord() {
    if (DataManager* store = DataManager::instance.get()) store->SaveData();
}

PlayerData* record() {
    DataManager* store = DataManager::instance.get();
    return store ? &store->nowPlayer : nullptr;
}

}  // namespace data
