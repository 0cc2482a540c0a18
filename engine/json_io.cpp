/*
 * Parses JSON text after checking its size and nesting, and turns a failure into one readable
 * sentence in *error. The nesting is counted in a single pass over the characters, without
 * recursion, before the parser sees the text.
 */
#include "engine/json_io.h"

#include <algorithm>

namespace eng {

std::optional<Json> parseJsonBounded(std::string_view text, std::string* error, JsonLimits limits) {
    auto fail = [&](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes) return fail("input is larger than " + std::to_string(limits.maxBytes) + " bytes");
    int depth = 0;
    // Brackets inside strings must not count, so the scan follows quotes and backslashes: in
    // "a\"[" the escaped quote does not end the string and the bracket is ignored.
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // With a limit of 64, the 65th bracket open at once is refused. A stray closer may
            // take the count below zero; the parser then rejects that text.
            if (++depth > limits.maxDepth) return fail("nesting deeper than " + std::to_string(limits.maxDepth));
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Where the parser stopped, as an editor counts it: lines and columns from 1.
        const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string why = e.what();
        // Drops the library's prefix up to the first ": ", since the position is already given.
        if (const auto colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
        return fail("not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why);
    } catch (const Json::exception& e) {  // a number out of range and the like
        std::string why = e.what();
        if (const auto bracket = why.find("] "); bracket != std::string::npos) why = why.substr(bracket + 2);
        return fail("not valid JSON: " + why);
    }
}

}  // namespace eng
