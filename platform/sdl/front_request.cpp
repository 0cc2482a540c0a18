/*
 * Lets one process signal another that uses the same data folder, through a local datagram socket.
 * Both sides derive the same name with addressOf: the constructor binds it and pending empties it,
 * while askToComeToFront sends a single byte there. No reply travels back; whether the send
 * succeeded is the whole answer.
 */
#include "platform/sdl/front_request.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/log.h"

namespace platform {

namespace {

// "\0aerowake-front-" and a hash of the folder's full path: a path can be longer than a socket's name.
socklen_t addressOf(const std::filesystem::path& dataDir, sockaddr_un& address) {
    std::error_code ec;
    // Resolves links and dot segments, so different spellings of one folder give one hash. The
    // folder need not exist yet.
    std::filesystem::path full = std::filesystem::weakly_canonical(dataDir, ec);
    if (ec) full = std::filesystem::absolute(dataDir, ec);
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a: the same in every build of the game
    for (const char c : full.string()) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Writing starts at index 1, leaving the zero byte from memset in front, which marks an
    // abstract name on Linux.
    const int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "aerowake-front-%016llx",
                                static_cast<unsigned long long>(hash));
    // Every byte within the length belongs to an abstract name, so trailing zeros must stay out: 1
    // zero byte + 15 letters and dashes + 16 hex digits = 32 bytes of name.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

}  // namespace

FrontRequests::FrontRequests(const std::filesystem::path& dataDir) {
    sockaddr_un address;
    const socklen_t length = addressOf(dataDir, address);
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0) return;
    eng::logWarning(std::string("window: another start of the game cannot bring this one to the front: ") + std::strerror(errno));
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

FrontRequests::~FrontRequests() {
    if (fd_ >= 0) ::close(fd_);
}

bool FrontRequests::pending() {
    if (fd_ < 0) return false;
    // Empties the queue until the non-blocking recv fails, so three requests between two calls
    // count as one.
    bool any = false;
    char byte;
    while (::recv(fd_, &byte, 1, 0) >= 0) any = true;
    return any;
}

bool askToComeToFront(const std::filesystem::path& dataDir) {
    sockaddr_un address;
    const socklen_t length = addressOf(dataDir, address);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const char byte = 'f';
    const bool sent = ::sendto(fd, &byte, 1, 0, reinterpret_cast<sockaddr*>(&address), length) == 1;
    ::close(fd);
    return sent;
}

}  // namespace platform
