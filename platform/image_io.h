#pragma once
// Reading textures and writing screenshots (stb).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first
};

std::optional<Image> loadImage(const std::string& path, std::string* error);
// Rows top first; false (logged) when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace platform
