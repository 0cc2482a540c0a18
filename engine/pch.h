#pragma once
// The headers nearly every file reads, precompiled once per build (SKY_PCH in CMakeLists.txt). Only headers that
// change rarely belong here: a change to one rebuilds everything.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
