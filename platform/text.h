#pragma once
// Text rasterised by the backend (SDL_ttf on desktop) from one font that covers Hangul, kana,
// CJK ideographs and Latin, so every language of the game draws from the
// same face.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/transform.h"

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

// How a 3D label is laid out at a text scale: the world size of one pixel of its text
// rasterised at `pixels` per em, and the width in those pixels it wraps at (0: none).
// A wrapping label grows while it keeps its number of lines, any other up to its fitWidth,
// so no layout breaks. `measure(wrap)` gives the text's width and height in pixels, wrapped so.
struct LabelLayout {
    float unit = 0;
    int wrap = 0;
};
inline float grownTextSize(float own, float scale, float natural, float room);
template <class Measure>
LabelLayout layoutLabel(const eng::TextLabel& label, float textScale, int pixels, Measure measure) {
    const float own = label.characterSize / static_cast<float>(pixels) * std::abs(label.transform().lossyScale().y);
    auto wrapAt = [&](float unit) {
        return label.maxWidth > 0 && unit > 0 ? static_cast<int>(std::min(label.maxWidth / unit, 1e5f)) : 0;
    };
    LabelLayout base{own, wrapAt(own)};
    if (!(textScale > 1) || label.fixedSize) return base;
    const auto [width, height] = measure(base.wrap);
    if (label.maxWidth > 0) {
        const LabelLayout grown{own * textScale, wrapAt(own * textScale)};
        return measure(grown.wrap).second <= height ? grown : base;
    }
    return {grownTextSize(own, textScale, static_cast<float>(width) * own, label.fitWidth), 0};
}

// The size a text is drawn at when a larger text size is chosen: `scale` times its own size,
// but no more than lets a text `natural` wide at its own size fit `room` (0: no limit), and
// never below its own. `natural` and `room` are in one unit, as are `own` and the result.
inline float grownTextSize(float own, float scale, float natural, float room) {
    if (!(scale > 1)) return own;
    if (room > 0 && natural * scale > room) return natural > 0 ? std::max(own, own * room / natural) : own;
    return own * scale;
}

}  // namespace platform
