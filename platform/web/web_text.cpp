// FontSet on stb_truetype, for the page (SDL_ttf has no browser build here): the same font file,
// sized as SDL_ttf sizes it (the pixel size is the em), kerned, lines a line skip apart.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/log.h"
#include "platform/text.h"

namespace platform {

// The open font with its caches: one Size for each pixel size asked for, and in it each glyph
// rasterised on first use. Both maps keep references to their elements valid as they grow, so a
// Size& or Glyph& can be held while others are added.
struct FontSet::Faces {
    struct Glyph {
        // x0 and y0 lead from the pen on the baseline to the bitmap's top left corner; y runs
        // down, so y0 is negative for a glyph that rises above the baseline.
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<std::uint8_t> coverage;
    };
    struct Size {
        float scale = 1;
        int ascent = 0, lineSkip = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    // info points into these bytes, so they must stay unchanged as long as it is used.
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    std::map<int, Size> sizes;

    Size& size(int pixelSize) {
        // Clamped before the lookup, so requests for 600 and 512 share one entry.
        pixelSize = std::clamp(pixelSize, 4, 512);
        auto it = sizes.find(pixelSize);
        if (it != sizes.end()) return it->second;
        Size s;
        s.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
        s.ascent = static_cast<int>(std::ceil(asc * s.scale));
        // desc is negative below the baseline, so subtracting it adds height. With 2048 units to
        // the em at 16 pixels the scale is 1/128: asc 1900, desc -500 and gap 0 give an ascent of
        // 15 and a line skip of 19.
        s.lineSkip = static_cast<int>(std::ceil((asc - desc + gap) * s.scale));
        return sizes.emplace(pixelSize, std::move(s)).first->second;
    }

    const Glyph& glyph(Size& s, char32_t c) {
        auto it = s.glyphs.find(c);
        if (it != s.glyphs.end()) return it->second;
        Glyph g;
        int x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&info, static_cast<int>(c), s.scale, s.scale, &g.x0, &g.y0, &x1, &y1);
        // A space has an empty box; it is cached with no coverage and only moves the pen.
        g.w = std::max(0, x1 - g.x0);
        g.h = std::max(0, y1 - g.y0);
        g.coverage.resize(static_cast<size_t>(g.w) * g.h);
        if (g.w > 0 && g.h > 0)
            stbtt_MakeCodepointBitmap(&info, g.coverage.data(), g.w, g.h, g.w, s.scale, s.scale, static_cast<int>(c));
        return s.glyphs.emplace(c, std::move(g)).first->second;
    }

    // Pen advance of each code point of a line, kerning included; the sum is the line's width.
    int width(Size& s, const std::vector<char32_t>& line, size_t from, size_t to) {
        float w = 0;
        for (size_t i = from; i < to; ++i) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(line[i]), &advance, &lsb);
            w += advance * s.scale;
            if (i + 1 < to) w += stbtt_GetCodepointKernAdvance(&info, static_cast<int>(line[i]), static_cast<int>(line[i + 1])) * s.scale;
        }
        // Rounded up once at the end, so rounding errors do not add up over a long line.
        return static_cast<int>(std::ceil(w));
    }
};

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

bool FontSet::open(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Built apart from faces_, so a file that fails to open leaves the earlier font in use.
    auto faces = std::make_unique<Faces>();
    faces->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = faces->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(faces->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&faces->info, faces->bytes.data(), offset)) {
        eng::logError("text: cannot open font '" + file.string() + "'");
        return false;
    }
    file_ = file;
    faces_ = std::move(faces);
    eng::logInfo("text: font " + file.string());
    return true;
}

std::vector<char32_t> FontSet::missingGlyphs(const std::string& utf8) {
    std::vector<char32_t> out;
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == '\n' || c == '\r' || c == '\t') continue;
        // Glyph 0 is the font's missing-glyph shape. Without an open font every code point checked
        // here is reported, and repeats are listed again.
        if (!ready() || stbtt_FindGlyphIndex(&faces_->info, static_cast<int>(c)) == 0) out.push_back(c);
    }
    return out;
}

int FontSet::lineWidth(const std::string& utf8, int pixelSize) {
    if (!ready() || utf8.empty()) return 0;
    const std::vector<char32_t> cps = decodeUtf8(utf8);
    // Measures the whole string as one line; unlike render it does not split at '\n'.
    return faces_->width(faces_->size(pixelSize), cps, 0, cps.size());
}

TextImage FontSet::render(const std::string& utf8, int pixelSize, int alignment) {
    TextImage img;
    if (!ready() || utf8.empty()) return img;
    Faces::Size& s = faces_->size(pixelSize);
    const std::vector<char32_t> cps = decodeUtf8(utf8);
    std::vector<std::pair<size_t, size_t>> lines;
    // Runs one step past the end to close the last line: "ab\n" gives (0,2) and (3,3), so a
    // trailing newline adds an empty line, and lines is never empty.
    for (size_t start = 0, i = 0; i <= cps.size(); ++i)
        if (i == cps.size() || cps[i] == '\n') {
            lines.emplace_back(start, i);
            start = i + 1;
        }
    std::vector<int> widths;
    for (auto [a, b] : lines) widths.push_back(faces_->width(s, cps, a, b));
    img.lineHeight = s.lineSkip;
    img.width = std::max(1, *std::max_element(widths.begin(), widths.end()));
    img.height = s.lineSkip * static_cast<int>(lines.size());
    img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    // White everywhere, with alpha 0 until a glyph's coverage is written there.
    for (size_t p = 0; p < img.rgba.size(); p += 4) img.rgba[p] = img.rgba[p + 1] = img.rgba[p + 2] = 255;
    for (size_t l = 0; l < lines.size(); ++l) {
        const auto [a, b] = lines[l];
        // 0 is left, 2 right, anything else centred: a line of 60 in an image of 100 starts at 0,
        // 40 or 20.
        float pen = alignment == 0 ? 0.0f : alignment == 2 ? float(img.width - widths[l]) : float(img.width - widths[l]) / 2;
        const int baseline = static_cast<int>(l) * s.lineSkip + s.ascent;
        for (size_t i = a; i < b; ++i) {
            const Faces::Glyph& g = faces_->glyph(s, cps[i]);
            // Only the drawing position is rounded; pen keeps its fraction for the next glyph.
            const int gx = static_cast<int>(std::lround(pen)) + g.x0, gy = baseline + g.y0;
            for (int y = 0; y < g.h; ++y) {
                const int py = gy + y;
                // Glyphs may overhang their advance or the line's height; what falls outside the
                // image is dropped.
                if (py < 0 || py >= img.height) continue;
                for (int x = 0; x < g.w; ++x) {
                    const int px = gx + x;
                    if (px < 0 || px >= img.width) continue;
                    std::uint8_t& alpha = img.rgba[(static_cast<size_t>(py) * img.width + px) * 4 + 3];
                    // The boxes of neighbouring glyphs can overlap, and a plain store would let
                    // one glyph's empty corner erase the other's ink.
                    alpha = std::max(alpha, g.coverage[static_cast<size_t>(y) * g.w + x]);
                }
            }
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&faces_->info, static_cast<int>(cps[i]), &advance, &lsb);
            // Must advance exactly as Faces::width does, or lines would no longer fit the width
            // measured for them.
            pen += advance * s.scale;
            if (i + 1 < b) pen += stbtt_GetCodepointKernAdvance(&faces_->info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1])) * s.scale;
        }
    }
    return img;
}

}  // namespace platform
