#pragma once
// The game in a web page: a WebGL 2 canvas, touch, mouse and keys, Web Audio, and the data
// folder kept in the browser's IndexedDB, around the world's frame loop. The page's script
// (shell/index.html, pre.js) mounts the store before main runs and owns the buttons that need
// a user gesture (full screen, orientation lock).
#include <map>
#include <string>

#include "platform/launch.h"

namespace platform {

// Where the page keeps the save and preferences (IndexedDB underneath).
inline constexpr const char* kWebDataDir = "/data";
// Where the packed assets are.
inline constexpr const char* kWebAssetDir = "/assets";

// The page URL's query parameters (?autoplay=1&scene=NAME), decoded.
std::map<std::string, std::string> urlParameters();

// Starts the game loop on the browser's animation frames and returns at once; 0 when it started,
// else the exit code (1 no WebGL 2 context or renderer, 2 bad input or scene).
// framesPerDraw > 1 simulates that many fixed steps each animation frame (tests and figures).
int runWeb(const Launch& launch, bool fixedStep, int framesPerDraw);

}  // namespace platform
