/*
 * Drives a Timer through an engine in quarter-second frames and checks both its state and the
 * events it sends. Tests that watch events subscribe before they start the timer, advance it
 * through the fixture's Frames, then compare what the callbacks recorded. The sums are exact, so
 * floats are compared for equality.
 */
#include "trellin/Utility/Timer.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace trellin_test {
namespace {

using Quibblo::Trellin::Timer;

// Frames of exactly 0.25 s keep the sums exact in floats.
constexpr float kTimerFrame = 0.25f;

class TimerTest : public ::testing::Test {
 protected:
  // The time scale is static and is not part of the engine member, so a test that leaves it at 0
  // could hold up the timers of tests run later in the same process.
  ~TimerTest() override { puddle::Time::SetTimeScale(1); }
  void Frames(int n) { engine.StepFrames(n, kTimerFrame); }
  puddle::Engine engine;
};

TEST_F(TimerTest, CompletesOnceOnTheFrameReachingItsLengthAndStopsOnTheFirstBeyond) {
  Timer timer(1.0f);
  std::vector<float> ticks;
  int completed = 0;
  timer.GetElapsedSecondsAsObservable().Subscribe([&](const float& e) { ticks.push_back(e); });
  timer.OnCompletedAsObservable().Subscribe([&](const puddle::Unit&) {
    ++completed;
    EXPECT_EQ(timer.ElapsedSeconds(), 1.0f);
  });
  int stops = 0;
  timer.OnStopAsObservable().Subscribe([&](const puddle::Unit&) { ++stops; });
  timer.Start();
  // Eight frames make 2 s, yet only five ticks arrive: the fourth reaches 1.0 and completes, the
  // fifth reports 1.25 and is the last.
  Frames(8);
  EXPECT_EQ(ticks, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_TRUE(timer.HasCompleted());
  EXPECT_EQ(stops, 0);  // stopping itself is not a stop event
}

TEST_F(TimerTest, StartAfterStopResumesAndRearmsMilestones) {
  Timer timer(3.0f);
  int passed = 0;
  timer.OnSecondsPassedAsObservable(1.0f).Subscribe([&](const puddle::Unit&) { ++passed; });
  timer.Start();
  Frames(6);  // 1.5 s
  EXPECT_EQ(passed, 1);
  timer.Stop();
  Frames(4);
  EXPECT_EQ(timer.ElapsedSeconds(), 1.5f);
  // Start keeps the 1.5 s already counted but arms the milestone again; 1.75 s is past its 1 s, so
  // it fires at once.
  timer.Start();
  Frames(1);
  EXPECT_EQ(timer.ElapsedSeconds(), 1.75f);
  EXPECT_EQ(passed, 2);  // fires again on the first tick after the re-arming
}

TEST_F(TimerTest, ThresholdMilestonesFireWhereTheirConditionsFirstHold) {
  Timer timer(2.0f);
  std::vector<std::pair<std::string, float>> fired;
  auto record = [&](const char* name) {
    return [&fired, &timer, name](const puddle::Unit&) { fired.emplace_back(name, timer.ElapsedSeconds()); };
  };
  // Of 2 s, half is 1.0 s, 0.5 s left means 1.5 s, and 12.5% left is 0.25 s left, so 1.75 s.
  timer.OnPercentagePassedAsObservable(0.5f).Subscribe(record("50% passed"));
  timer.OnSecondsLeftAsObservable(0.5f).Subscribe(record("0.5 s left"));
  timer.OnPercentageLeftAsObservable(0.125f).Subscribe(record("12.5% left"));
  timer.Restart();
  Frames(10);
  EXPECT_EQ(fired,
            (std::vector<std::pair<std::string, float>>{{"50% passed", 1.0f}, {"0.5 s left", 1.5f}, {"12.5% left", 1.75f}}));
}

TEST_F(TimerTest, ResetStopsWithoutAStopEventAndTimeScaleZeroHoldsTheTimer) {
  Timer timer(5.0f);
  int stops = 0, resets = 0;
  timer.OnStopAsObservable().Subscribe([&](const puddle::Unit&) { ++stops; });
  timer.OnResetAsObservable().Subscribe([&](const puddle::Unit&) { ++resets; });
  timer.Start();
  Frames(2);
  timer.Reset();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.ElapsedSeconds(), 0.0f);
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(resets, 1);
  timer.Start();
  // Set after Start, so the timer still counts as running while each frame adds nothing.
  puddle::Time::SetTimeScale(0);
  Frames(3);
  EXPECT_EQ(timer.ElapsedSeconds(), 0.0f);
  EXPECT_TRUE(timer.IsRunning());
}

TEST_F(TimerTest, AZeroLengthTimerCompletesOnItsFirstTickWithoutDividingByZero) {
  Timer timer;
  int completed = 0, halfway = 0;
  std::vector<float> fractions;
  timer.OnCompletedAsObservable().Subscribe([&](const puddle::Unit&) { ++completed; });
  timer.OnPercentagePassedAsObservable(0.5f).Subscribe([&](const puddle::Unit&) { ++halfway; });
  timer.GetRemainingPercentageAsObservable().Subscribe([&](const float& f) { fractions.push_back(f); });
  EXPECT_EQ(timer.ElapsedPercentage(), 1.0f);
  EXPECT_EQ(timer.RemainingPercentage(), 0.0f);
  timer.Start();
  Frames(3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(halfway, 1);
  // The first tick is already beyond a length of zero, so it completes, passes halfway and stops
  // in one go.
  EXPECT_EQ(fractions, std::vector<float>{0.0f});
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, DisposeEndsTheTicks) {
  Timer timer(10.0f);
  timer.Start();
  Frames(1);
  timer.Dispose();
  Frames(3);
  EXPECT_EQ(timer.ElapsedSeconds(), 0.25f);
  // Dispose cuts off the ticks without clearing the running flag.
  EXPECT_TRUE(timer.IsRunning());
}

}  // namespace
}  // namespace trellin_test
