#pragma once
// The local store: holds the one save record for the life of the process and
// reads and writes it as the JSON file "save" in the private storage directory.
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
// Writes the record through the store, when there is one.
void saveRecord();
// The record, or null when no store exists.
PlayerData* record();
}  // namespace data
