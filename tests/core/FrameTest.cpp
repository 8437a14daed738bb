#include <gtest/gtest.h>
#include "engine/core/Engine.h"
TEST(CoreFrame, Builds) { engine::Engine e; e.Step(); }
