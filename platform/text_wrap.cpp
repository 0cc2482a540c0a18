// Line breaking for the four scripts: Latin and Hangul break at spaces;
// ideographs, kana and full-width marks may break before any character except
// closing punctuation, which stays on the line it ends.
#include "platform/text.h"

namespace platform {

namespace {

// Hangul syllables start at U+AC00, between the ranges tested here, so they give false and break
// at spaces like Latin.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) ||  // kana
           (c >= 0x3400 && c <= 0x9FFF) ||  // ideographs
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

bool closing(char32_t c) {
    for (char32_t p : U"，。、！？：；）」』】,.!?:;)") if (c == p) return true;
    return false;
}

// The reverse of decodeUtf8: U+AC00 becomes EA B0 80.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Works in two passes: first it cuts the text into pieces that must stay whole, then it fills
// lines with them greedily.
std::string FontSet::wrap(const std::string& utf8, int pixelSize, int maxPixels) {
    if (maxPixels <= 0 || !ready()) return utf8;
    const std::vector<char32_t> cps = decodeUtf8(utf8);
    // Pieces that stay whole: a word with its trailing spaces, or one ideograph with closing marks.
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // A newline is a piece of its own, so the second pass can tell a forced break from text.
        if (c == '\n') {
            if (!piece.empty()) pieces.push_back(piece);
            pieces.emplace_back("\n");
            piece.clear();
            continue;
        }
        // A non-empty piece means an earlier character was added, so cps[i - 1] exists. Spaces and
        // closing marks do not start a piece: "ab cd" gives "ab " and "cd", and "漢字。" gives "漢"
        // and "字。".
        const bool startHere = !piece.empty() && !closing(c) &&
                               (breaksAnywhere(c) || piece.back() == ' ' || breaksAnywhere(cps[i - 1])) &&
                               c != ' ';
        if (startHere) {
            pieces.push_back(piece);
            piece.clear();
        }
        appendUtf8(piece, c);
    }
    if (!piece.empty()) pieces.push_back(piece);

    std::string out, line;
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    for (const std::string& p : pieces) {
        if (p == "\n") {
            out += trimmed(line) + "\n";
            line.clear();
            continue;
        }
        // Trailing spaces do not count towards the width. The test for an empty line lets an
        // overwide piece stand alone without a blank line before it.
        if (!line.empty() && lineWidth(trimmed(line + p), pixelSize) > maxPixels) {
            out += trimmed(line) + "\n";
            line.clear();
        }
        line += p;
    }
    // The last line gets no newline of its own.
    return out + trimmed(line);
}

}  // namespace platform
