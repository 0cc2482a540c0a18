/*
 * Loads image files into RGBA pixels and writes such pixels out as PNG, with stb doing the
 * decoding and encoding.
 */
#include "platform/image_io.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/log.h"

namespace platform {

std::optional<Image> loadImage(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the copy below is w * h
    // * 4 bytes whatever channel count lands in n.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool writePng(const std::string& path, const Image& image) {
    // The pixel vector must hold width * height * 4 bytes; its length is not checked here.
    if (image.width <= 0 || image.height <= 0 ||
        !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        eng::logError("screenshot: cannot write '" + path + "'");
        return false;
    }
    eng::logInfo("screenshot: wrote " + path + " (" + std::to_string(image.width) + " x " + std::to_string(image.height) + ")");
    return true;
}

}  // namespace platform
