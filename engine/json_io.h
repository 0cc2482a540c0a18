#pragma once
// Reading JSON from outside (scene files, save files, input scripts) with
// bounds: nlohmann-json's copy and dump recurse, so deep nesting is refused
// before parsing, as is oversize input.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/fields.h"

namespace eng {

struct JsonLimits {
    std::size_t maxBytes = 8u << 20;
    int maxDepth = 64;
};

// Nullopt on any failure, with the reason in *error.
std::optional<Json> parseJsonBounded(std::string_view text, std::string* error, JsonLimits limits = {});

}  // namespace eng
