/*
 * Gets a stage number from a scene name in two steps: the prefix is cut out, then the rest must be
 * a plain decimal number, so a name such as "MENU" gives nullopt.
 */
#include "data/stage_number.h"

#include <charconv>

namespace data {

std::string stageSceneSuffix(std::string_view sceneName) {
    std::string out(sceneName);
    for (std::size_t at = out.find(kStagePrefix); at != std::string::npos; at = out.find(kStagePrefix, at))
        out.erase(at, kStagePrefix.size());
    return out;
}

std::optional<int> parseStageNumber(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    // from_chars alone would accept a leading minus, so "-5" is turned away here.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // With only digits left, this catches values too large for an int.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<int> stageNumberOf(std::string_view sceneName) { return parseStageNumber(stageSceneSuffix(sceneName)); }

}  // namespace data
