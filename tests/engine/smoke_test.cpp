/*
 * Builds a default World and checks that find returns null for an unknown name.
 */
#include <gtest/gtest.h>
#include "engine/engine.h"
TEST(Smoke, WorldBuilds) { eng::World w; EXPECT_EQ(w.find("x"), nullptr); }
