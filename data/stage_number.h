#pragma once
// Stage scenes are named "A_STAGE_" followed by the stage number in decimal digits.
#include <optional>
#include <string>
#include <string_view>

namespace data {

inline constexpr std::string_view kStagePrefix = "A_STAGE_";

// The scene name with every "A_STAGE_" removed: "41" for a stage, the name itself otherwise.
std::string stageSceneSuffix(std::string_view sceneName);
// Decimal digits only, within int range; nullopt otherwise.
std::optional<int> parseStageNumber(std::string_view digits);
// The stage number of a stage scene's name.
std::optional<int> stageNumberOf(std::string_view sceneName);

}  // namespace data
