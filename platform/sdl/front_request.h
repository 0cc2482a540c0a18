#pragma once
// A second start of the game with the same data folder asks the running game
// to come to the front, instead of opening a window of its own that could
// never save. The running game listens on a socket of the abstract namespace
// named after its data folder: nothing is left on disk, and the name goes
// when the process does, however it ends.
#include <filesystem>

namespace platform {

class FrontRequests {
public:
    explicit FrontRequests(const std::filesystem::path& dataDir);  // listens; logs a warning when it cannot
    ~FrontRequests();
    FrontRequests(const FrontRequests&) = delete;
    FrontRequests& operator=(const FrontRequests&) = delete;

    bool listening() const { return fd_ >= 0; }
    // A request came since the last call. Never blocks or allocates: cheap enough for every frame.
    bool pending();

private:
    int fd_ = -1;
};

// Asks the game that holds `dataDir` to come to the front; true when one listening there took the request.
bool askToComeToFront(const std::filesystem::path& dataDir);

}  // namespace platform
