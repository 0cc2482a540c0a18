#pragma once
// The local store: holds the one save record for the life of the process and
// reads and writes it as the JSON file "save" in the private storage directory.
#include <array>
#include <cstdint>
#include <string>

#include "data/player_data.h"
#include "data/singleton.h"
#include "engine/engine.h"

class DataManager : public eng::Component, public data::Singleton<DataManager> {
public:
    data::PlayerData nowPlayer = data::initialRecord();  // the record in memory
    std::string path;                                     // storage directory + "/", set on creation
    std::string filename = "save";                        // file name inside the storage directory
    std::string data;                                     // JSON text last read or written
    std::string data_BACKUP;                              // the record as it was before a cloud load

    static void describe(eng::TypeBuilder<DataManager>& t);

    void onCreate() override;

    bool LoadData();  // true when the record was replaced by the file's
    void SaveData();  // rewrites the whole file from the record

private:
    bool moveAsideUnreadable();
    bool unreadableOnDisk_ = false;  // a file we could not read is still there, not yet moved aside
};

namespace data {

// What a watched replay flew with. While a watch lasts the record in memory is a stand-in:
// the player's own with these put in (and the stage's stars cleared, so the clear panel shows
// the stars of the run alone); nothing is read from or written to the save, so watching pays
// nothing, earns no star and moves no progress.
struct WatchedStage {
    std::string stage;  // scene name, "A_STAGE_3"
    std::int32_t difficulty = 0;
    std::int32_t mainPlane = 0, wingPlane = 0;
    std::array<std::int32_t, 11> mainLevels{}, wingLevels{};  // planes 1 ... 11
    std::int32_t progress = 0;  // FINAL_NUM (which new plane the clear presents)
};
void beginWatch(const WatchedStage& stage);  // a store made during the watch takes the stand-in too
void endWatch();                             // the player's own record back, exactly as it was
bool watching();
// The record's level fields of main and wing planes 1 ... 11, in order.
const std::array<std::int32_t PlayerData::*, 11>& mainLevelFields();
const std::array<std::int32_t PlayerData::*, 11>& wingLevelFields();

// Writes the record through the store, when there is one.
void saveRecord();
// The record, or null when no store exists.
PlayerData* record();
}  // namespace data
