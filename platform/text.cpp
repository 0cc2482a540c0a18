/*
 * Locates the font file for the text code and decodes UTF-8 into code points, putting U+FFFD in
 * place of malformed bytes.
 */
#include "platform/text.h"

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
    // With an error code, a path that cannot be queried is passed over instead of throwing.
    std::error_code ec;
    for (auto& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    std::string tried;
    for (auto& c : candidates) tried += "\n  " + c.string();
    eng::logError("text: no font covering Korean, Japanese, Chinese and Latin found (install fonts-wqy-microhei); tried:" + tried);
    return std::nullopt;
}

std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces, or -1 for a byte that
        // cannot start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + n >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and the loop makes it
        // (3 << 6) | 0x29 = 0xE9.
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so a valid character right behind
        // it is still decoded.
        i += ok ? n + 1 : 1;
    }
    return out;
}

}  // namespace platform
