/*
 * Runs small coroutines against an Engine that the test steps by hand, and checks when they
 * resume, complete, fail or get cancelled. A task runs at once up to its first unfinished wait;
 * after that, an engine step, a cancelled token or a completion source carries it on. Several
 * coroutines report through references to locals of the test, so those locals must live as long as
 * the task can still resume. The cancellation tests at the end work on token sources alone and
 * need no engine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/task/Waits.hpp"
#include "tests/engine/support/Recorder.hpp"

using namespace puddle;
using puddle::testing::Recorder;

namespace {

Task<int> AddAfterFrames(int a, int b, int frames, CancellationToken token = {}) {
  co_await WaitFrames(frames, token);
  co_return a + b;
}

Task<void> CountFrames(std::vector<long long>& frames, int n, CancellationToken token) {
  for (int i = 0; i < n; ++i) {
    co_await WaitNextFrame(token);
    frames.push_back(Time::FrameCount());
  }
}

// A component whose task touches the component after every wait.
class Ticker : public Component {
 public:
  int ticks = 0;
  bool sawCancel = false;
  Task<void> RunAsync() {
    auto token = DestroyCancellationToken();
    try {
      for (;;) {
        co_await WaitSeconds(0.1, token);
        ++ticks;
      }
    } catch (const OperationCanceledException&) {
      sawCancel = true;  // the component is still in memory while its token is cancelled
      // Rethrowing makes the task end as cancelled. If the exception stopped here, the coroutine
      // would finish normally and IsCanceled() would be false.
      throw;
    }
  }
};

// Coroutines take what they use as parameters: a lambda's captures die with the lambda.
Task<void> SetAfterSeconds(bool& done, double seconds) {
  co_await WaitSeconds(seconds);
  done = true;
}

Task<void> HopThreads(std::thread::id& worker, std::thread::id& back) {
  co_await SwitchToWorkerThread();
  worker = std::this_thread::get_id();
  co_await SwitchToMainThread();
  back = std::this_thread::get_id();
}

// The predicate reads the caller's flag by reference, so a later change in the test is seen. The
// source is taken by value, yet a result set on the caller's object still arrives, because copies
// share one task.
Task<void> WaitFlagThenResult(const bool& flag, TaskCompletionSource<std::string> tcs, std::string& got) {
  co_await WaitUntil([&flag] { return flag; });
  got = co_await tcs.GetTask();
}

}  // namespace

TEST(Tasks, StartEagerlyAndResumeInLaterFrames) {
  Engine engine;
  std::vector<long long> frames;
  // This step brings the frame count to 1, so the three waits end in frames 2, 3 and 4.
  engine.Step(1 / 60.f);
  Task<void> t = CountFrames(frames, 3, {});
  EXPECT_FALSE(t.IsCompleted());
  engine.StepFrames(3);
  EXPECT_EQ(frames, (std::vector<long long>{2, 3, 4}));
  EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST(Tasks, ResultsFlowThroughAwaits) {
  Engine engine;
  auto outer = [](CancellationToken) -> Task<int> {
    // The inner task yields 2 + 3 = 5 after two frames, and the outer one resumes in that same
    // step to return 50.
    int x = co_await AddAfterFrames(2, 3, 2);
    co_return x * 10;
  }({});
  engine.StepFrames(2);
  ASSERT_TRUE(outer.IsCompleted());
  EXPECT_EQ(outer.GetResult(), 50);
}

TEST(Tasks, SecondsOfScaledTimeStandStillAtTimeScaleZero) {
  Engine engine;
  bool done = false;
  auto t = SetAfterSeconds(done, 0.4);
  Time::SetTimeScale(0);
  engine.StepFrames(60);
  EXPECT_FALSE(done);
  Time::SetTimeScale(1);
  // 23 frames of 1/60 s are about 0.383 s, just short of the 0.4 s wait. The 60 frames at scale
  // zero must have added nothing.
  engine.StepFrames(23);
  EXPECT_FALSE(done);
  engine.StepFrames(1);  // 24 frames of 1/60 s make 0.4 s
  EXPECT_TRUE(done);
}

TEST(Tasks, DestructionCancelsAPendingWaitWithoutTouchingTheDeadObject) {
  Engine engine;
  engine.CreateScene("Test");
  auto o = SceneObject::Create("A");
  Ref<Ticker> ticker = o->AddComponent<Ticker>();
  Task<void> run = ticker->RunAsync();
  // 13 frames are about 0.217 s: two waits of 0.1 s are over and a third is pending when the
  // object is destroyed.
  engine.StepFrames(13);
  EXPECT_EQ(ticker->ticks, 2);
  Destroy(o);
  engine.StepFrames(1);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_FALSE(ticker);
  engine.StepFrames(30);  // nothing resumes any more (the sanitizer build checks the memory)
}

TEST(Tasks, ForgottenErrorsReachTheLogButCancellationDoesNot) {
  Engine engine;
  std::vector<std::string> lines;
  Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  [](CancellationToken) -> Task<void> {
    co_await WaitNextFrame();
    throw InvalidOperationException("lost error");
  }({})
                               .Forget();
  CancellationTokenSource cts;
  [](CancellationToken token) -> Task<void> { co_await WaitFrames(100, token); }(cts.Token()).Forget();
  cts.Cancel();
  engine.StepFrames(2);
  // The sink writes to a local vector, so it is removed before the assertion below, which can
  // leave the test early.
  Log::ResetSink();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("lost error"), std::string::npos);
}

TEST(Tasks, AnAlreadyCancelledTokenEndsTheWaitAtOnce) {
  Engine engine;
  CancellationTokenSource cts;
  cts.Cancel();
  // No engine step follows: the coroutine reaches its wait inside this call, and the cancellation
  // is stored in the task until GetResult() throws it.
  auto t = AddAfterFrames(1, 1, 5, cts.Token());
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_THROW(t.GetResult(), OperationCanceledException);
}

TEST(Tasks, WhenAllAndWhenAny) {
  Engine engine;
  auto slow = AsVoid(AddAfterFrames(0, 0, 5));
  auto fast = AsVoid(AddAfterFrames(0, 0, 2));
  Task<int> any = WhenAny({slow, fast});
  Task<void> all = WhenAll({slow, fast});
  engine.StepFrames(2);
  ASSERT_TRUE(any.IsCompleted());
  // The result of WhenAny is the position in the list, and the two-frame task stands at index 1.
  EXPECT_EQ(any.GetResult(), 1);
  EXPECT_FALSE(all.IsCompleted());
  engine.StepFrames(3);
  EXPECT_TRUE(all.IsCompletedSuccessfully());
}

TEST(Tasks, WorkerSwitchReturnsToTheMainThread) {
  Engine engine;
  std::thread::id main = std::this_thread::get_id(), worker, back;
  auto t = HopThreads(worker, back);
  engine.StepFrames(1);  // headless engines finish worker jobs before the async phase
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_NE(worker, main);
  EXPECT_EQ(back, main);
}

TEST(Tasks, CompletionSourceAndConditionWaits) {
  Engine engine;
  TaskCompletionSource<std::string> tcs;
  bool flag = false;
  std::string got;
  auto t = WaitFlagThenResult(flag, tcs, got);
  engine.StepFrames(3);
  flag = true;
  engine.StepFrames(1);
  EXPECT_FALSE(t.IsCompleted());
  tcs.TrySetResult("hello");
  // Setting the result resumes the waiting coroutine inside TrySetResult(), so no engine step is
  // needed in between.
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(got, "hello");
  EXPECT_FALSE(tcs.TrySetResult("again"));
}

TEST(Cancellation, LinkedSourcesFollowEitherParent) {
  CancellationTokenSource a, b;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
  int calls = 0;
  auto reg = linked.Token().Register([&] { ++calls; });
  EXPECT_FALSE(linked.IsCancellationRequested());
  b.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  // The linked source is already cancelled through b, so cancelling the second parent must not run
  // the callback again.
  a.Cancel();
  EXPECT_EQ(calls, 1);

  CancellationTokenSource c;
  auto linked2 = CancellationTokenSource::CreateLinkedTokenSource(c.Token(), CancellationToken::None());
  linked2.Cancel();  // the child cancelling does not cancel its parent
  EXPECT_FALSE(c.IsCancellationRequested());
}

TEST(Cancellation, DisposedRegistrationsDoNotRun) {
  CancellationTokenSource s;
  int calls = 0;
  {
    auto reg = s.Token().Register([&] { ++calls; });
  }  // dropped: unregistered
  // Adding 10 instead of 1 tells the callbacks apart: 11 would mean that the dropped one ran too.
  auto kept = s.Token().Register([&] { calls += 10; });
  s.Cancel();
  EXPECT_EQ(calls, 10);
  int late = 0;
  auto lateReg = s.Token().Register([&] { ++late; });  // already cancelled: runs at once
  EXPECT_EQ(late, 1);
}
