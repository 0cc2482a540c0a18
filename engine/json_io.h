#pragma once
// Reading JSON from outside (scene files, save files, input scripts) with
// bounds: nlohmann-json's copy and dump recurse, so deep nesting is refused
// before parsing, as is oversize input.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"

namespace eng {

struct JsonLimits {
    std::size_t maxBytes = 8u << 20;
    int maxDepth = 64;
};

// Nullopt on any failure, with the reason in *error.
std::optional<Json> parseJsonBounded(std::string_view text, std::string* error, JsonLimits limits = {});

// Whether JSON text nests arrays and objects deeper than `maxDepth` (brackets inside
// strings are text), counted without parsing: readers recurse once per level.
bool jsonNestsDeeper(std::string_view text, int maxDepth);

// The same, except that a bare word or number that is no JSON value (NaN, Infinity,
// a number beyond a double, a cut-off "tru") is read as null and listed in
// *badTokens, so one bad value does not cost a whole file of good ones.
std::optional<Json> parseJsonReadingBadTokensAsNull(std::string_view text, std::string* error,
                                                    std::vector<std::string>* badTokens, JsonLimits limits = {});

}  // namespace eng
