/*
 * Holds the part of a task's shared state that does not depend on its result type: status, error
 * and continuations. A task leaves Pending once, through Finish, which runs the stored
 * continuations in order; later ones run immediately. A fault is logged when a forgotten task
 * fails, or when the state is destroyed with its error still unobserved.
 */
#include "engine/task/Task.hpp"

#include "engine/core/Log.hpp"

namespace puddle::detail {

bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

void LogUnobservedTaskError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string("Unobserved task error: ") + e.what());
  } catch (...) {
    Log::Error("Unobserved task error of an unknown kind.");
  }
}

TaskStateBase::~TaskStateBase() {
  if (status_ == TaskStatus::Faulted && !observed_) LogUnobservedTaskError(error_);
}

void TaskStateBase::OnCompleted(std::function<void()> continuation) {
  if (IsDone()) {
    continuation();
    return;
  }
  continuations_.push_back(std::move(continuation));
}

void TaskStateBase::SetException(std::exception_ptr error) {
  if (IsDone()) return;
  error_ = std::move(error);
  Finish(IsCancellation(error_) ? TaskStatus::Canceled : TaskStatus::Faulted);
}

void TaskStateBase::MarkForgotten() {
  forgotten_ = true;
  if (IsDone() && status_ == TaskStatus::Faulted && !observed_) {
    // Marked first so the destructor does not log the same error again.
    observed_ = true;
    LogUnobservedTaskError(error_);
  }
}

void TaskStateBase::RethrowIfFailed() {
  // Cancellation is stored as an exception too, so awaiting a cancelled task throws.
  if (error_) std::rethrow_exception(error_);
}

void TaskStateBase::Finish(TaskStatus status) {
  // Set before the continuations run, because they read the status and the result.
  status_ = status;
  if (status == TaskStatus::Canceled) observed_ = true;  // cancellation is never an error to report
  if (status == TaskStatus::Faulted && forgotten_ && !observed_) {
    observed_ = true;
    LogUnobservedTaskError(error_);
  }
  auto run = std::move(continuations_);
  continuations_.clear();
  for (auto& c : run) c();
}

}  // namespace puddle::detail
