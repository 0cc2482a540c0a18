#include "data/data_manager.h"

#include <optional>

#include "data/stage_number.h"

namespace {

struct Watch {
    bool on = false;
    data::WatchedStage stage;
    std::optional<data::PlayerData> own;  // the player's record, kept while the stand-in plays
};
Watch& watchState() {
    static Watch w;
    return w;
}

data::PlayerData standIn(data::PlayerData r, const data::WatchedStage& w) {
    r.PP_NUMBER = w.mainPlane;
    r.MINI_PP_NUMBER = w.wingPlane;
    for (std::size_t i = 0; i < 11; ++i) {
        r.*data::mainLevelFields()[i] = w.mainLevels[i];
        r.*data::wingLevelFields()[i] = w.wingLevels[i];
    }
    r.Stage_difficulty = w.difficulty;
    r.ST_NUMBER_d = w.stage;
    r.FINAL_NUM = w.progress;
    if (const std::optional<int> n = data::stageNumberOf(w.stage); n && *n >= 0 && *n < data::kStageSlots) {
        data::StarRow* rows[] = {&r.ST_CLEAR_1_NUMBER, &r.ST_CLEAR_2_NUMBER, &r.ST_CLEAR_3_NUMBER, &r.ST_CLEAR_4_NUMBER};
        data::StarRow* hard[] = {&r.H_ST_CLEAR_1_NUMBER, &r.H_ST_CLEAR_2_NUMBER, &r.H_ST_CLEAR_3_NUMBER,
                                 &r.H_ST_CLEAR_4_NUMBER};
        for (data::StarRow* row : w.difficulty == 1 ? hard : rows) (*row)[static_cast<std::size_t>(*n)] = 0;
    }
    return r;
}

// The store takes the stand-in, keeping the player's record aside.
void takeStandIn(DataManager& store) {
    Watch& w = watchState();
    if (!w.on || w.own) return;
    w.own = store.nowPlayer;
    store.nowPlayer = standIn(store.nowPlayer, w.stage);
}

}  // namespace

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
    takeStandIn(*this);
}

bool DataManager::LoadData() {
    // A watch plays on its stand-in; the file is the player's and stays as it is.
    if (data::watching() && watchState().own) return false;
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
    if (data::watching()) return;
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

const std::array<std::int32_t PlayerData::*, 11>& mainLevelFields() {
    static constexpr std::array<std::int32_t PlayerData::*, 11> kFields{
        &PlayerData::PP01_LV, &PlayerData::PP02_LV, &PlayerData::PP03_LV, &PlayerData::PP04_LV,
        &PlayerData::PP05_LV, &PlayerData::PP06_LV, &PlayerData::PP07_LV, &PlayerData::PP08_LV,
        &PlayerData::PP09_LV, &PlayerData::PP10_LV, &PlayerData::PP11_LV};
    return kFields;
}

const std::array<std::int32_t PlayerData::*, 11>& wingLevelFields() {
    static constexpr std::array<std::int32_t PlayerData::*, 11> kFields{
        &PlayerData::MINI_PP01_LV, &PlayerData::MINI_PP02_LV, &PlayerData::MINI_PP03_LV, &PlayerData::MINI_PP04_LV,
        &PlayerData::MINI_PP05_LV, &PlayerData::MINI_PP06_LV, &PlayerData::MINI_PP07_LV, &PlayerData::MINI_PP08_LV,
        &PlayerData::MINI_PP09_LV, &PlayerData::MINI_PP10_LV, &PlayerData::MINI_PP11_LV};
    return kFields;
}

void beginWatch(const WatchedStage& stage) {
    Watch& w = watchState();
    if (w.on) endWatch();
    w.on = true;
    w.stage = stage;
    if (DataManager* store = DataManager::instance.get()) takeStandIn(*store);
}

void endWatch() {
    Watch& w = watchState();
    if (w.own)
        if (DataManager* store = DataManager::instance.get()) store->nowPlayer = std::move(*w.own);
    w = Watch{};
}

bool watching() { return watchState().on; }

void saveRecord() {
    if (DataManager* store = DataManager::instance.get()) store->SaveData();
}

PlayerData* record() {
    DataManager* store = DataManager::instance.get();
    return store ? &store->nowPlayer : nullptr;
}

}  // namespace data
