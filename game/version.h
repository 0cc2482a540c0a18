#pragma once
// The game's version. A replay plays back only in the version that recorded it: any change
// to how the game plays can change where a recorded run goes, so a release that changes
// play gets a new number.
#include <string_view>

namespace game {

inline constexpr std::string_view kGameVersion = "0.9.0";

}  // namespace game
