#pragma once
// What a task can wait for: frames, seconds of game time, a condition, other tasks, a thread switch.
// Every wait ends with OperationCanceledException when its token is cancelled.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/task/Cancellation.hpp"
#include "engine/task/Scheduler.hpp"
#include "engine/task/Task.hpp"

namespace puddle {

enum class DelayType { DeltaTime, UnscaledDeltaTime };

namespace detail {

// Suspends until `ready` holds in an async phase (polled from the next phase on).
class ConditionAwaiter {
 public:
  ConditionAwaiter(std::function<bool()> ready, CancellationToken token, bool checkNow)
      : ready_(std::move(ready)), token_(std::move(token)), checkNow_(checkNow) {}
  bool await_ready() {
    if (token_.IsCancellationRequested()) return true;
    return checkNow_ && ready_();
  }
  void await_suspend(std::coroutine_handle<> h) { node_ = FrameScheduler::Current().Wait(h, std::move(ready_), token_); }
  void await_resume() {
    if (token_.IsCancellationRequested() || (node_ && node_->canceled)) throw OperationCanceledException();
  }

 private:
  std::function<bool()> ready_;
  CancellationToken token_;
  bool checkNow_;
  std::shared_ptr<FrameScheduler::WaitNode> node_;
};

}  // namespace detail

// Resumes in the async phase of the next frame.
detail::ConditionAwaiter WaitNextFrame(CancellationToken token = {});
// Same as WaitNextFrame: a yield always gives the rest of the frame away.
detail::ConditionAwaiter Yield(CancellationToken token = {});
// Resumes once `frames` frames have begun after this one (0: at once).
detail::ConditionAwaiter WaitFrames(int frames, CancellationToken token = {});
// Resumes once the frame times of the following frames add up to `seconds`.
detail::ConditionAwaiter WaitSeconds(double seconds, DelayType type = DelayType::DeltaTime, CancellationToken token = {});
detail::ConditionAwaiter WaitSeconds(double seconds, CancellationToken token);
// Resumes when `condition` holds (checked at once, then every async phase).
detail::ConditionAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {});
detail::ConditionAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token = {});

// Moves the rest of the coroutine to a worker thread.
struct SwitchToWorkerThreadAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
SwitchToWorkerThreadAwaiter SwitchToWorkerThread();

// Moves the rest of the coroutine back to the main thread (at once when already there).
struct SwitchToMainThreadAwaiter {
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
SwitchToMainThreadAwaiter SwitchToMainThread();

// Completes when every task has finished; fails with the first error met (in list order).
Task<void> WhenAll(std::vector<Task<void>> tasks);
// Completes with the index of the first task to finish.
Task<int> WhenAny(std::vector<Task<void>> tasks);

template <class T>
Task<void> AsVoid(Task<T> task) {
  co_await task;
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<Task<void>> plain;
  for (auto& t : tasks) plain.push_back(AsVoid(t));
  co_await WhenAll(std::move(plain));
  std::vector<T> results;
  for (auto& t : tasks) results.push_back(t.GetResult());
  co_return results;
}

// Ends with OperationCanceledException when `token` is cancelled before `task` finishes;
// otherwise with the task's own outcome.
Task<void> AttachCancellation(Task<void> task, CancellationToken token);

}  // namespace puddle
