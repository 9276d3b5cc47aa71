#pragma once
// Awaiting a stream: the first item that passes a filter, as a task that honours a token.
#include <functional>

#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Common {

// Completes with the first item of `source` that passes `filter` (every item without one); ends with
// OperationCanceledException when `token` is cancelled first or the stream ends without one.
template <class T>
puddle::Task<T> FirstAsync(puddle::Observable<T> source, std::function<bool(const T&)> filter, puddle::CancellationToken token) {
  puddle::TaskCompletionSource<T> completion;
  // Every operator stage copies the observers below it, so the filter is a stage only when given.
  puddle::Observable<T> wanted = filter ? source.Where(std::move(filter)) : source;
  puddle::Disposable subscription =
      wanted.First().Subscribe([completion](const T& v) mutable { completion.TrySetResult(v); },
                               [completion](std::exception_ptr e) mutable { completion.TrySetException(e); },
                               [completion]() mutable { completion.TrySetCanceled(); });
  auto registration = token.Register([completion]() mutable { completion.TrySetCanceled(); });
  try {
    T value = co_await completion.GetTask();
    subscription.Dispose();
    co_return value;
  } catch (...) {
    subscription.Dispose();
    throw;
  }
}

template <class T>
puddle::Task<T> FirstAsync(puddle::Observable<T> source, puddle::CancellationToken token) {
  return FirstAsync<T>(std::move(source), nullptr, std::move(token));
}

}  // namespace Quibblo::Common
