#pragma once
// Text rasterised by the backend (SDL_ttf on desktop) from one font that covers Hangul, kana,
// CJK ideographs and Latin, so every language of the game draws from the
// same face.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The first existing font among the known system paths and assets/fonts of
// the given asset roots; nullopt (logged) when there is none.
std::optional<std::filesystem::path> findFont(const std::vector<std::filesystem::path>& assetRoots);

// White glyphs with coverage in alpha, rows top first.
struct TextImage {
    int width = 0, height = 0;
    int lineHeight = 0;
    std::vector<std::uint8_t> rgba;
};

class FontSet {
public:
    // False (logged) when the font cannot be opened; text then draws nothing.
    bool open(const std::filesystem::path& file);
    FontSet();
    ~FontSet();
    bool ready() const { return !file_.empty(); }

    // Lines split at '\n', aligned 0 left, 1 centre, 2 right. Empty text gives an empty image.
    TextImage render(const std::string& utf8, int pixelSize, int alignment);
    // The text with line breaks put in so no line is wider than maxPixels: at spaces, and
    // between ideographs or kana, which need none. A word wider than the line stays whole.
    std::string wrap(const std::string& utf8, int pixelSize, int maxPixels);
    int lineWidth(const std::string& utf8, int pixelSize);
    // Code points of the text the font has no glyph for.
    std::vector<char32_t> missingGlyphs(const std::string& utf8);

private:
    struct Faces;  // the backend's open faces, one per pixel size
    std::filesystem::path file_;
    std::unique_ptr<Faces> faces_;
};

std::vector<char32_t> decodeUtf8(const std::string& s);

}  // namespace platform
