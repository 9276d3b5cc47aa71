#include "engine/task/ComponentTasks.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/task/Waits.hpp"

using namespace puddle;

namespace {

// Stands in for a presenter whose delayed step touches its own members (a sound manager, a
// timeline): run after the destruction, the step would write into freed memory.
class Stepper : public Component {
 public:
  int steps = 0;
  long long destroyInFrame = -1;

 protected:
  void Update() override {
    if (Time::FrameCount() == destroyInFrame) Destroy(OwnerRef());
  }
};

class ComponentTasksTest : public ::testing::Test {
 protected:
  ComponentTasksTest() {
    engine.CreateScene("Test");
    object = SceneObject::Create("Presenter");
    stepper = object->AddComponent<Stepper>();
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) errors.emplace_back(line);
    });
  }
  ~ComponentTasksTest() override { Log::ResetSink(); }
  void Seconds(double s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5), 1.0f / 60); }
  std::function<void()> StepAction() {
    Stepper* s = stepper.Get();
    return [this, s] {
      ++s->steps;  // a raw pointer on purpose: the helper must never call this late
      stepFrames.push_back(Time::FrameCount());
    };
  }

  Engine engine;
  Ref<SceneObject> object;
  Ref<Stepper> stepper;
  std::vector<std::string> errors;
  std::vector<long long> stepFrames;
};

TEST_F(ComponentTasksTest, DelayThenActsOnceAfterTheDelay) {
  DelayThen(*stepper, 0.5, StepAction());
  Seconds(0.45);
  EXPECT_TRUE(stepFrames.empty());
  Seconds(0.1);
  ASSERT_EQ(stepFrames.size(), 1u);
  Seconds(1);
  EXPECT_EQ(stepFrames.size(), 1u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ComponentTasksTest, NothingActsOnceTheOwnerIsDestroyed) {
  // How many frames a half-second delay takes from here.
  DelayThen(*stepper, 0.5, StepAction());
  const long long start = Time::FrameCount();
  Seconds(1);
  ASSERT_EQ(stepFrames.size(), 1u);
  const long long delayFrames = stepFrames[0] - start;
  stepFrames.clear();
  // Destroyed well before the delay ends, and by an update of the very frame it ends (destruction is
  // deferred to the end of the frame: the owner is still in memory then, but on its way out).
  for (long long destroyAfter : {6LL, delayFrames}) {
    SCOPED_TRACE(destroyAfter);
    object = SceneObject::Create("Presenter");
    stepper = object->AddComponent<Stepper>();
    stepper->destroyInFrame = Time::FrameCount() + destroyAfter;
    DelayThen(*stepper, 0.5, StepAction());
    Seconds(1);
    EXPECT_FALSE(stepper);
    EXPECT_TRUE(stepFrames.empty());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ComponentTasksTest, WaitThenHoldsTheActionBackEvenWhenTheWaitIgnoresTheToken) {
  TaskCompletionSource<void> jingle;  // a wait that knows nothing of the owner
  WaitThen(*stepper, jingle.GetTask(), StepAction());
  Seconds(0.2);
  Destroy(object);
  Seconds(0.1);
  jingle.TrySetResult();
  Seconds(0.1);
  EXPECT_FALSE(stepper);
  EXPECT_TRUE(stepFrames.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ComponentTasksTest, WaitThenActsWhenTheWaitEndsAndLogsAFailedWait) {
  TaskCompletionSource<void> jingle;
  WaitThen(*stepper, jingle.GetTask(), StepAction());
  Seconds(0.2);
  EXPECT_TRUE(stepFrames.empty());
  jingle.TrySetResult();
  EXPECT_EQ(stepFrames.size(), 1u);                // at once, in the frame the wait ends
  WaitThen(*stepper, Task<void>(), StepAction());  // an already finished wait
  EXPECT_EQ(stepFrames.size(), 2u);
  TaskCompletionSource<void> broken;
  WaitThen(*stepper, broken.GetTask(), StepAction());
  broken.TrySetException(std::make_exception_ptr(InvalidOperationException("no jingle")));
  Seconds(0.1);
  EXPECT_EQ(stepFrames.size(), 2u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no jingle"), std::string::npos);
}

TEST_F(ComponentTasksTest, RenewCancelsTheStepInProgressAndTheOwnersEndCancelsTheLast) {
  RenewableCancellation reading(*stepper);
  EXPECT_TRUE(reading.Token().IsCancellationRequested());  // nothing in progress yet
  CancellationToken first = reading.Renew();
  EXPECT_FALSE(first.IsCancellationRequested());
  CancellationToken second = reading.Renew();
  EXPECT_TRUE(first.IsCancellationRequested());
  EXPECT_FALSE(second.IsCancellationRequested());
  EXPECT_EQ(reading.Token(), second);
  reading.Cancel();
  EXPECT_TRUE(second.IsCancellationRequested());
  CancellationToken third = reading.Renew();
  Destroy(object);
  engine.Step(1.0f / 60);
  EXPECT_TRUE(third.IsCancellationRequested());
}

}  // namespace
