#pragma once
// The player's key map in the preferences: "controls" is an object of action name -> list of key
// names, e.g. {"left": ["Left", "A"], "confirm": ["Enter"]}. An action left out keeps its defaults;
// an unknown name, a key listed twice or a list that is not one is dropped, each logged, and the
// rest of the map stands.
#include "engine/input.h"
#include "engine/storage.h"

namespace eng {

inline constexpr const char* kControlsKey = "controls";

Controls readControls(const Preferences& prefs);
void writeControls(Preferences& prefs, const Controls& controls);
std::string controlsJson(const Controls& controls);

}  // namespace eng
