#pragma once
// Every test's scratch files live under one directory per test process, which
// is removed when the process's tests end.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testdirs {

inline std::filesystem::path root() {
    return std::filesystem::temp_directory_path() / ("aerowake_tests_" + std::to_string(::getpid()));
}

// A fresh, empty directory for the named use.
inline std::filesystem::path fresh(const std::string& name) {
    const std::filesystem::path d = root() / name;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// The path for the named use, whatever is there kept as it is (a second run on
// the same files); the process's directory exists.
inline std::filesystem::path kept(const std::string& name) {
    std::filesystem::create_directories(root());
    return root() / name;
}

// A file's whole text, empty when it cannot be read.
inline std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Cleanup : ::testing::Environment {
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root(), ec);
    }
};
// Registered once per test executable, by whichever test file includes this first.
inline ::testing::Environment* const kCleanup = ::testing::AddGlobalTestEnvironment(new Cleanup);

}  // namespace testdirs
