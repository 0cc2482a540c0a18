#pragma once
// Text rasterised with SDL_ttf from one font that covers Hangul, kana,
// CJK ideographs and Latin, so every language of the game draws from the
// same face.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _TTF_Font;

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
    _TTF_Font* font(int pixelSize);
    std::filesystem::path file_;
    std::map<int, _TTF_Font*> sizes_;
};

std::vector<char32_t> decodeUtf8(const std::string& s);

// The size a text is drawn at when a larger text size is chosen: `scale` times its own size,
// but no more than lets a text `natural` wide at its own size fit `room` (0: no limit), and
// never below its own. `natural` and `room` are in one unit, as are `own` and the result.
inline float grownTextSize(float own, float scale, float natural, float room) {
    if (!(scale > 1)) return own;
    if (room > 0 && natural * scale > room) return natural > 0 ? std::max(own, own * room / natural) : own;
    return own * scale;
}

}  // namespace platform
