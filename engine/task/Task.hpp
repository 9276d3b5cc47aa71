#pragma once
// Task<T>: an eagerly started C++20 coroutine with a shared result. Awaiting a finished task continues
// at once; awaiting a pending one continues when it finishes, on the thread that finishes it (the main
// thread unless the task switched to a worker). Errors that nobody observes reach the log.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exception.hpp"

namespace puddle {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

void LogUnobservedTaskError(const std::exception_ptr& error);
bool IsCancellation(const std::exception_ptr& error);

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();

  TaskStatus Status() const { return status_; }
  bool IsDone() const { return status_ != TaskStatus::Pending; }
  void OnCompleted(std::function<void()> continuation);
  void SetException(std::exception_ptr error);
  // Completion from a worker thread is not allowed to race the main thread's registration;
  // in this engine everything that completes tasks runs on one thread at a time.
  void MarkObserved() { observed_ = true; }
  void MarkForgotten();
  const std::exception_ptr& Error() const { return error_; }
  void RethrowIfFailed();

 protected:
  void Finish(TaskStatus status);

 private:
  TaskStatus status_ = TaskStatus::Pending;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
  bool observed_ = false;
  bool forgotten_ = false;
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  void SetValue(T v) {
    if (IsDone()) return;
    value_.emplace(std::move(v));
    Finish(TaskStatus::Succeeded);
  }
  T& Value() { return *value_; }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
 public:
  void SetValue() {
    if (IsDone()) return;
    Finish(TaskStatus::Succeeded);
  }
};

template <class T>
struct TaskPromise;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ValueType = T;

  Task() = default;  // an empty task counts as finished (void) — mostly a placeholder
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Succeeded; }
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // Fire and forget: errors other than cancellation go to the log.
  void Forget() const {
    if (state_) state_->MarkForgotten();
  }

  // The result of a finished task (rethrows its error). Fails when still pending.
  decltype(auto) GetResult() const {
    if (!IsCompleted()) throw InvalidOperationException("The task has not finished yet.");
    if (!state_) {
      if constexpr (std::is_void_v<T>) return;
      else throw InvalidOperationException("The task is empty.");
    } else {
      state_->MarkObserved();
      state_->RethrowIfFailed();
      if constexpr (!std::is_void_v<T>) return (state_->Value());
    }
  }

  // Runs `fn` once the task finishes (at once when it already has).
  void OnCompleted(std::function<void()> fn) const {
    if (!state_) fn();
    else state_->OnCompleted(std::move(fn));
  }

  const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

  struct Awaiter {
    std::shared_ptr<detail::TaskState<T>> state;
    bool await_ready() const noexcept { return !state || state->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) {
      state->OnCompleted([h] { h.resume(); });
    }
    decltype(auto) await_resume() {
      if (!state) {
        if constexpr (std::is_void_v<T>) return;
        else throw InvalidOperationException("Awaited an empty task.");
      } else {
        state->MarkObserved();
        state->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return std::move(state->Value());
      }
    }
  };
  Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

  template <class U = T>
  requires(!std::is_void_v<U>) static Task FromResult(U value) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->SetValue(std::move(value));
    return Task(s);
  }
  static Task CompletedTask() requires std::is_void_v<T> {
    auto s = std::make_shared<detail::TaskState<void>>();
    s->SetValue();
    return Task(s);
  }
  static Task FromException(std::exception_ptr e) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->SetException(e);
    return Task(s);
  }
  static Task FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceledException())); }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      // The frame goes first; whoever waits on the state runs afterwards (they may be many).
      auto s = std::move(h.promise().pending);
      h.destroy();
      if (s) s();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept {
    auto st = state;
    auto error = std::current_exception();
    pending = [st, error] { st->SetException(error); };
  }
  std::function<void()> pending;  // the completion, run after the frame is gone
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  Task<T> get_return_object() { return Task<T>(this->state); }
  template <class U>
  void return_value(U&& v) {
    auto st = this->state;
    this->pending = [st, val = T(std::forward<U>(v))]() mutable { st->SetValue(std::move(val)); };
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  Task<void> get_return_object() { return Task<void>(this->state); }
  void return_void() {
    auto st = this->state;
    this->pending = [st] { st->SetValue(); };
  }
};

}  // namespace detail

// A task finished from outside (the engines' completion source).
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> GetTask() const { return Task<T>(state_); }
  template <class... A>
  bool TrySetResult(A&&... v) {
    if (state_->IsDone()) return false;
    state_->SetValue(std::forward<A>(v)...);
    return true;
  }
  bool TrySetException(std::exception_ptr e) {
    if (state_->IsDone()) return false;
    state_->SetException(e);
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }
  bool IsDone() const { return state_->IsDone(); }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace puddle
