/*
 * Parses JSON text within limits on size and nesting, and reports failures as a reason instead of
 * an exception. The strict reader checks both limits before the parser runs. The tolerant reader
 * tries the strict one first, and only on failure rewrites the text with bad bare tokens as null
 * and parses again.
 */
#include "engine/json_io.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace eng {

// Counts open brackets and stops at the first one too many: with a limit of 2, "[[1]]" passes and
// "[[[" does not. Whether brackets pair up is left to the parser.
bool jsonNestsDeeper(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // An escape covers exactly one character, so it is tested first: after two backslashes
            // a quote ends the string, after one it does not.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > maxDepth) return true;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<Json> parseJsonBounded(std::string_view text, std::string* error, JsonLimits limits) {
    auto fail = [&](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Size comes first, so the nesting scan never walks an oversize text.
    if (text.size() > limits.maxBytes) return fail("input is larger than " + std::to_string(limits.maxBytes) + " bytes");
    if (jsonNestsDeeper(text, limits.maxDepth)) return fail("nesting deeper than " + std::to_string(limits.maxDepth));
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
        // Cuts the library's own prefix, which holds its error id and position, since the position
        // is given here.
        if (const auto colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
        return fail("not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why);
    } catch (const Json::exception& e) {  // a number out of range and the like
        std::string why = e.what();
        if (const auto bracket = why.find("] "); bracket != std::string::npos) why = why.substr(bracket + 2);
        return fail("not valid JSON: " + why);
    }
}

namespace {

// The cast matters: isalnum is undefined for negative values, which bytes above 127 have where
// char is signed.
bool isBareChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '+' || ch == '-' || ch == '.'; }

// A JSON literal or a number of JSON's grammar that a double holds.
bool isJsonScalar(std::string_view t) {
    if (t == "true" || t == "false" || t == "null") return true;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    // Nothing more is read after a leading zero, so "012" stops at index 1 and fails the
    // full-length test at the end.
    if (i < t.size() && t[i] == '0') ++i;
    else if (!digits()) return false;
    // The comma steps over the point before digits runs, so "1." fails for want of a digit.
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    // strtod gives infinity for a number too large, so "1e999" is refused though its grammar is
    // right. The copy supplies the terminating null that a view lacks.
    return i == t.size() && std::isfinite(std::strtod(std::string(t).c_str(), nullptr));
}

}  // namespace

std::optional<Json> parseJsonReadingBadTokensAsNull(std::string_view text, std::string* error,
                                                    std::vector<std::string>* badTokens, JsonLimits limits) {
    std::string firstError;
    if (auto j = parseJsonBounded(text, &firstError, limits)) return j;
    // Mending cannot help an oversize text, so it is not scanned.
    if (text.size() > limits.maxBytes) {
        if (error) *error = firstError;
        return std::nullopt;
    }
    std::string mended;
    mended.reserve(text.size() + 64);
    std::vector<std::string> bad;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (isBareChar(ch)) {
            // Takes the longest run, so "-Infinity" or "1e+5" is judged as one token. {"a": NaN,
            // "b": 012} becomes {"a": null, "b": null}.
            std::size_t end = i;
            while (end < text.size() && isBareChar(text[end])) ++end;
            const std::string_view token = text.substr(i, end - i);
            if (isJsonScalar(token)) {
                mended += token;
            } else {
                mended += "null";
                // Only the first 40 characters are reported, so a long run of junk stays short in
                // the list.
                bad.emplace_back(token.substr(0, 40));
            }
            i = end;
            continue;
        }
        mended.push_back(ch);
        ++i;
    }
    if (bad.empty()) {  // nothing to mend: the first reason stands
        if (error) *error = firstError;
        return std::nullopt;
    }
    // "null" can be longer than what it replaces, as with "1.", so the size limit is raised to fit
    // the mended text. The depth limit stays. A second failure reports the first reason, whose
    // position fits the caller's text.
    auto j = parseJsonBounded(mended, nullptr, {std::max(limits.maxBytes, mended.size()), limits.maxDepth});
    if (!j) {
        if (error) *error = firstError;
        return std::nullopt;
    }
    // Appended only on success, after whatever the caller's list already holds.
    if (badTokens) badTokens->insert(badTokens->end(), bad.begin(), bad.end());
    return j;
}

}  // namespace eng
