// FontSet on SDL_ttf: one TTF_Font per pixel size, opened when first asked for.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "platform/text.h"

namespace platform {

// The fonts opened so far, by pixel size; a null entry marks a size that failed to open. FontSet's
// destructor closes them.
struct FontSet::Faces {
    TTF_Font* font(int pixelSize);
    std::filesystem::path file;
    std::map<int, TTF_Font*> sizes;
};

bool FontSet::open(const std::filesystem::path& file) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        eng::logError(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
        return false;
    }
    // The probe shows that the file can be opened before any member changes, so a failed open()
    // keeps the font set as it was. It then stays as the font of size 32, which missingGlyphs()
    // uses.
    TTF_Font* probe = TTF_OpenFontIndex(file.string().c_str(), 32, 0);
    if (!probe) {
        eng::logError("text: cannot open font '" + file.string() + "': " + TTF_GetError());
        return false;
    }
    file_ = file;
    faces_ = std::make_unique<Faces>();
    faces_->file = file;
    faces_->sizes[32] = probe;
    eng::logInfo("text: font " + file.string());
    return true;
}

FontSet::FontSet() = default;

FontSet::~FontSet() {
    if (faces_)
        for (auto& [size, f] : faces_->sizes) TTF_CloseFont(f);
}

// Sizes are clamped before the lookup, so 2 and 4 share one entry.
TTF_Font* FontSet::Faces::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto it = sizes.find(pixelSize);
    if (it != sizes.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file.string().c_str(), pixelSize, 0);
    if (!f) eng::logError("text: cannot open font at size " + std::to_string(pixelSize) + ": " + TTF_GetError());
    // A failure is stored too: the size is not tried again and its error is logged once.
    sizes[pixelSize] = f;
    return f;
}

// Without a font, every character but line breaks and tabs counts as missing. A character is
// listed as often as it occurs.
std::vector<char32_t> FontSet::missingGlyphs(const std::string& utf8) {
    std::vector<char32_t> out;
    TTF_Font* f = ready() ? faces_->font(32) : nullptr;
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == '\n' || c == '\r' || c == '\t') continue;
        if (!f || !TTF_GlyphIsProvided32(f, c)) out.push_back(c);
    }
    return out;
}

// With no font or empty text the image is empty; if drawing fails later, lineHeight is already set
// but there are no pixels.
TextImage FontSet::render(const std::string& utf8, int pixelSize, int alignment) {
    TextImage img;
    TTF_Font* f = ready() && !utf8.empty() ? faces_->font(pixelSize) : nullptr;
    if (!f) return img;
    img.lineHeight = TTF_FontLineSkip(f);
    TTF_SetFontWrappedAlign(f, alignment == 0 ? TTF_WRAPPED_ALIGN_LEFT : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks lines only at newlines.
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
    // Copied row by row because the surface's pitch may include padding, while img.rgba is packed:
    // a width of 5 takes exactly 20 bytes a row.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * img.width * 4], static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

// Measures the text as one line, without breaking at newlines; no font, empty text or a failed
// measurement gives 0.
int FontSet::lineWidth(const std::string& utf8, int pixelSize) {
    TTF_Font* f = ready() ? faces_->font(pixelSize) : nullptr;
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace platform
