/*
 * Builds the awaitable waits and the combinators over tasks. Frame, time and condition waits all
 * come down to a ConditionAwaiter with a predicate and a token, while the thread switches pass the
 * coroutine handle to the scheduler. The combinators use completion sources as gates: a
 * continuation on each task opens the gate, and the result or error is read from the task
 * afterwards.
 */
#include "engine/task/Waits.hpp"

#include "engine/core/Time.hpp"

namespace puddle {

detail::ConditionAwaiter WaitNextFrame(CancellationToken token) { return WaitFrames(1, std::move(token)); }

detail::ConditionAwaiter Yield(CancellationToken token) { return WaitNextFrame(std::move(token)); }

detail::ConditionAwaiter WaitFrames(int frames, CancellationToken token) {
  long long target = Time::FrameCount() + frames;
  // At frame 100 a wait for 2 frames has target 102. Comparing with >= still ends the wait if the
  // exact frame was never polled.
  return detail::ConditionAwaiter([target] { return Time::FrameCount() >= target; }, std::move(token),
                                  /*checkNow=*/frames <= 0);
}

detail::ConditionAwaiter WaitSeconds(double seconds, DelayType type, CancellationToken token) {
  // Accumulates the frame times of the frames after this one, as the waits of the engines authors
  // know do; a small tolerance keeps 24 frames of 1/60 s equal to 0.4 s.
  struct State {
    long long startFrame;
    long long lastFrame;
    double elapsed = 0;
  };
  auto s = std::make_shared<State>(State{Time::FrameCount(), Time::FrameCount()});
  bool unscaled = type == DelayType::UnscaledDeltaTime;
  return detail::ConditionAwaiter(
      [s, seconds, unscaled] {
        long long frame = Time::FrameCount();
        // Time is added at most once per frame, and never for the frame in which the wait began.
        if (frame != s->lastFrame) {
          s->lastFrame = frame;
          s->elapsed += unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        }
        return s->elapsed + 1e-6 >= seconds;
      },
      std::move(token), /*checkNow=*/seconds <= 0);
}

detail::ConditionAwaiter WaitSeconds(double seconds, CancellationToken token) {
  return WaitSeconds(seconds, DelayType::DeltaTime, std::move(token));
}

detail::ConditionAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token) {
  return detail::ConditionAwaiter(std::move(condition), std::move(token), true);
}

detail::ConditionAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token) {
  return detail::ConditionAwaiter([c = std::move(condition)] { return !c(); }, std::move(token), true);
}

void SwitchToWorkerThreadAwaiter::await_suspend(std::coroutine_handle<> h) {
  // The code after the await runs inside the worker's job. Where threads are unavailable, the job
  // runs right here instead.
  FrameScheduler::Current().PostToWorker([h] { h.resume(); });
}

SwitchToWorkerThreadAwaiter SwitchToWorkerThread() { return {}; }

bool SwitchToMainThreadAwaiter::await_ready() const { return FrameScheduler::Current().IsMainThread(); }

void SwitchToMainThreadAwaiter::await_suspend(std::coroutine_handle<> h) { FrameScheduler::Current().PostToMainThread(h); }

SwitchToMainThreadAwaiter SwitchToMainThread() { return {}; }

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  // The tasks are already running, so awaiting them one after another takes only as long as the
  // slowest.
  for (auto& t : tasks) {
    if (!t.IsCompleted()) {
      TaskCompletionSource<void> done;
      // The gate opens on failure too, so one failed task does not cut short the wait for the
      // others.
      t.OnCompleted([done]() mutable { done.TrySetResult(); });
      co_await done.GetTask();
    }
  }
  // Throws the first error in list order, not in time. Tasks after it are not read, so their
  // errors stay unobserved.
  for (auto& t : tasks) t.GetResult();
}

Task<int> WhenAny(std::vector<Task<void>> tasks) {
  for (size_t i = 0; i < tasks.size(); ++i) {
    // If several are already finished, the lowest index wins.
    if (tasks[i].IsCompleted()) co_return static_cast<int>(i);
  }
  TaskCompletionSource<int> first;
  for (size_t i = 0; i < tasks.size(); ++i) {
    // Later finishers call this too, but only the first result is kept.
    tasks[i].OnCompleted([first, i]() mutable { first.TrySetResult(static_cast<int>(i)); });
  }
  int index = co_await first.GetTask();
  for (auto& t : tasks) {
    // State is not null here, since an empty task counts as completed and would have returned
    // above. A task still pending at this point is not marked, so its later error can reach the
    // log.
    if (t.IsCompleted()) t.State()->MarkObserved();  // the caller decides what the others' errors mean
  }
  co_return index;
}

Task<void> AttachCancellation(Task<void> task, CancellationToken token) {
  if (!task.IsCompleted() && token.CanBeCanceled()) {
    TaskCompletionSource<void> gate;
    task.OnCompleted([gate]() mutable { gate.TrySetResult(); });
    // Whichever comes first settles the gate. On cancellation the await below throws, and the task
    // itself is left running.
    auto registration = token.Register([gate]() mutable { gate.TrySetCanceled(); });
    co_await gate.GetTask();
  }
  // Finished by now if the gate was used, so this only passes on its error; with a token that
  // cannot cancel, it is the whole wait.
  co_await task;
}

}  // namespace puddle
