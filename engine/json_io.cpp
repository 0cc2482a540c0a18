#include "engine/json_io.h"

namespace eng {

std::optional<Json> parseJsonBounded(std::string_view text, std::string* error, JsonLimits limits) {
    auto fail = [&](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes) return fail("input is larger than " + std::to_string(limits.maxBytes) + " bytes");
    int depth = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > limits.maxDepth) return fail("nesting deeper than " + std::to_string(limits.maxDepth));
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fail("not valid JSON");
    return j;
}

}  // namespace eng
