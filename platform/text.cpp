/*
 * Finds a font file, opens it at the sizes asked for and turns UTF-8 text into RGBA pixels. open
 * has to succeed first: it sets file_, which ready() tests and font() reopens for each new size.
 * render and missingGlyphs both get their font from that per-size cache, whose entries stay open
 * until the destructor closes them. Without a font, render gives an empty image.
 */
#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"

namespace platform {

std::optional<std::filesystem::path> findFont(const std::vector<std::filesystem::path>& assetRoots) {
    std::vector<std::filesystem::path> candidates;
    // A font shipped with the game wins over the system's.
    for (auto it = assetRoots.rbegin(); it != assetRoots.rend(); ++it) {
        candidates.push_back(*it / "fonts" / "wqy-microhei.ttc");
        candidates.push_back(*it / "fonts" / "game.ttf");
    }
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                          "/usr/share/fonts/truetype/wqy-microhei/wqy-microhei.ttc", "/usr/local/share/fonts/wqy-microhei.ttc"})
        candidates.emplace_back(p);
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    for (auto& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    std::string tried;
    for (auto& c : candidates) tried += "\n  " + c.string();
    eng::logError("text: no font covering Korean, Japanese, Chinese and Latin found (install fonts-wqy-microhei); tried:" + tried);
    return std::nullopt;
}

// Bad input does not stop the decoding: a broken sequence yields U+FFFD and skips one byte, so
// reading picks up again at the next valid lead byte.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the number of bytes that follow; -1 marks a byte that
        // cannot start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the string, before the loop below could
        // read past it.
        if (n < 0 || i + n >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9, C3 & 1F is 3, and (3 << 6)
        // | 29 in hex gives E9, the letter é.
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? n + 1 : 1;
    }
    return out;
}

bool FontSet::open(const std::filesystem::path& file) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        eng::logError(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
        return false;
    }
    // Index 0 picks the first face, which matters for .ttc collections. The probe is kept as size
    // 32, the size missingGlyphs uses.
    TTF_Font* probe = TTF_OpenFontIndex(file.string().c_str(), 32, 0);
    if (!probe) {
        eng::logError("text: cannot open font '" + file.string() + "': " + TTF_GetError());
        return false;
    }
    // Set only after the probe opened, so ready() stays false if a first open fails.
    file_ = file;
    sizes_[32] = probe;
    eng::logInfo("text: font " + file.string());
    return true;
}

FontSet::~FontSet() {
    for (auto& [size, f] : sizes_) TTF_CloseFont(f);
}

TTF_Font* FontSet::font(int pixelSize) {
    // Bounds the size before the lookup, so 0 shares the entry for 4 and 1000 the one for 512.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.string().c_str(), pixelSize, 0);
    if (!f) eng::logError("text: cannot open font at size " + std::to_string(pixelSize) + ": " + TTF_GetError());
    // A failure is stored as null too, so it is logged once per size instead of on every draw.
    // Callers must check for null.
    sizes_[pixelSize] = f;
    return f;
}

std::vector<char32_t> FontSet::missingGlyphs(const std::string& utf8) {
    std::vector<char32_t> out;
    TTF_Font* f = ready() ? font(32) : nullptr;
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == '\n' || c == '\r' || c == '\t') continue;
        // With no font, every character but the skipped ones is reported; repeated characters are
        // listed again.
        if (!f || !TTF_GlyphIsProvided32(f, c)) out.push_back(c);
    }
    return out;
}

TextImage FontSet::render(const std::string& utf8, int pixelSize, int alignment) {
    TextImage img;
    TTF_Font* f = ready() && !utf8.empty() ? font(pixelSize) : nullptr;
    if (!f) return img;
    img.lineHeight = TTF_FontLineSkip(f);
    // The alignment is state of the cached font, so it must be set before each rendering. Values
    // other than 0 and 2 centre the text.
    TTF_SetFontWrappedAlign(f, alignment == 0 ? TTF_WRAPPED_ALIGN_LEFT : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks lines at '\n' only; narrower lines must be prepared by wrap().
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) {
        eng::logWarning(std::string("text: cannot render '") + utf8 + "': " + TTF_GetError());
        return img;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A in memory
    SDL_FreeSurface(s);
    if (!rgba) return img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copies row by row, because the surface's pitch may be larger than width * 4 while the image
    // is tightly packed.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * img.width * 4], static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace platform
