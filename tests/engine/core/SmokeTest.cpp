/*
 * Steps a bare engine once and expects one counted frame.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
TEST(Smoke, EngineStarts) { puddle::Engine e; e.Step(1.0f/60); EXPECT_EQ(puddle::Time::FrameCount(), 1); }
