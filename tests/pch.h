#pragma once
// The tests' precompiled header (SKY_PCH in CMakeLists.txt): the engine's, with GoogleTest.
#include <gtest/gtest.h>

#include "engine/pch.h"
