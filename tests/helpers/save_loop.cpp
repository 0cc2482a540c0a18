// Test helper: saves the record over and over through the engine's storage, the
// way the game does, until it is killed. Each record counts one higher in
// TOTAL_SCORE than the last, starting from the one on disk, so a test can tell
// an old record from a new one. Prints "ready" once the directory is its own.
// Exit codes: 4 the directory cannot be written, 5 another copy holds it, 2 the
// save on disk cannot be read.
#include <chrono>
#include <cstdio>
#include <thread>

#include "data/player_data.h"
#include "engine/storage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop DIR\n");
        return 2;
    }
    eng::Storage storage{std::filesystem::path(argv[1])};
    switch (storage.open().access) {
        case eng::Storage::Access::Unwritable: return 4;
        case eng::Storage::Access::Busy: return 5;
        default: break;
    }
    data::PlayerData record = data::initialRecord();
    if (auto text = storage.readText("save")) {
        auto loaded = data::recordFromJson(*text, nullptr);
        if (!loaded) return 2;
        record = *loaded;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        ++record.TOTAL_SCORE;
        record.coin = static_cast<float>(record.TOTAL_SCORE % 100000);
        record.ST_CLEAR_1_NUMBER[record.TOTAL_SCORE % data::kStageSlots] ^= 1;
        storage.writeTextLater("save", data::recordToJson(record));
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // a frame's worth of other work, shortened
    }
}
