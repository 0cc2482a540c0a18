#pragma once
// Shared by the fuzz targets: a quiet log, a scratch directory in memory, and
// a loud stop when a rule the target checks is broken.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace fuzz {

// The game logs every refused input; at thousands of inputs a second that is only noise.
inline void quietLog() {
    if (!std::getenv("FUZZ_LOG")) eng::setLogSink([](eng::LogLevel, std::string_view) {});
}

// A fresh directory for this process, in memory when the machine has /dev/shm (the
// store flushes every write to disk).
inline std::filesystem::path scratch(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path base =
        (std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
        ("aerowake_fuzz_" + std::to_string(::getpid()));
    struct Remove {
        std::filesystem::path dir;
        ~Remove() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static Remove atExit{base};
    const std::filesystem::path d = base / name;
    std::filesystem::remove_all(d, ec);
    std::filesystem::create_directories(d);
    return d;
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] inline void broken(const char* rule) {
    std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::broken(#cond))
