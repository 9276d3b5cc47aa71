/*
 * Implements push streams as stored subscribe functions. Subscribing runs the function, which
 * subscribes to the stage above and so on up to the source; items then travel down as plain nested
 * calls, and disposing the returned handle travels up. Operators get fresh state for each
 * subscription, so one observable can serve several subscribers independently. A shared StageState
 * per subscription silences a stage after it has ended. Sources may emit, or even finish, inside
 * Subscribe, before the caller holds a handle, and several steps are ordered for that case.
 */
#pragma once
// Synchronous, single-threaded reactive streams and their operators.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/rx/Disposable.hpp"

namespace puddle {

// The item of streams that only say "now".
struct Unit {
  constexpr bool operator==(const Unit&) const = default;
  static constexpr Unit Default() { return {}; }
};

template <class T>
struct Pair {
  T Previous;
  T Current;
};

// What a subscriber hears. Copies share the callbacks, so that every operator stage can keep its
// downstream by value without copying the whole chain below it.
template <class T>
struct Observer {
  Observer() = default;
  Observer(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
           std::function<void()> onCompleted = {})
      : impl_(std::make_shared<const Callbacks>(Callbacks{std::move(onNext), std::move(onError), std::move(onCompleted)})) {}

  // Items and completion are dropped silently when there is no callback for them; errors are not,
  // see OnError.
  void OnNext(const T& v) const {
    if (impl_ && impl_->onNext) impl_->onNext(v);
  }
  void OnError(std::exception_ptr e) const {
    if (impl_ && impl_->onError) impl_->onError(e);
    else std::rethrow_exception(e);  // an unhandled stream error goes to whoever emitted
  }
  void OnCompleted() const {
    if (impl_ && impl_->onCompleted) impl_->onCompleted();
  }

 private:
  struct Callbacks {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
  };
  std::shared_ptr<const Callbacks> impl_;
};

namespace detail {
// Shared by operator stages: stops forwarding once the downstream is done, and disposes the
// upstream even when it finishes during its own Subscribe call.
struct StageState {
  // Operators set this flag alone when the upstream ended by itself, and use Stop() when they end
  // it early.
  bool stopped = false;
  Disposable upstream;
  void SetUpstream(Disposable d) {
    // In Return(1).Take(1) the stage stops while Subscribe is still running and upstream is empty;
    // the handle that arrives afterwards is disposed here.
    if (stopped) d.Dispose();
    else upstream = std::move(d);
  }
  void Stop() {
    // Set before disposing, so anything emitted during the disposal is already ignored.
    stopped = true;
    upstream.Dispose();
  }
};
double RxClockSeconds();  // the engine's unscaled game time, for time-based operators
}  // namespace detail

template <class T>
class Observable {
 public:
  using ValueType = T;
  using SubscribeFn = std::function<Disposable(const Observer<T>&)>;

  Observable() = default;  // never emits, never completes
  explicit Observable(SubscribeFn fn) : subscribe_(std::make_shared<SubscribeFn>(std::move(fn))) {}

  // Without a subscribe function the observer is dropped and the returned handle counts as
  // disposed.
  Disposable Subscribe(const Observer<T>& observer) const {
    if (!subscribe_) return {};
    return (*subscribe_)(observer);
  }
  Disposable Subscribe(std::function<void(const T&)> onNext) const { return Subscribe(Observer<T>{std::move(onNext), {}, {}}); }
  Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), {}});
  }
  Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                       std::function<void()> onCompleted) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }
  Disposable Subscribe() const { return Subscribe(Observer<T>{}); }

  // Builds a stage: `make(downstream, state)` returns the observer given to the upstream.
  template <class U, class Make>
  Observable<U> Lift(Make make) const {
    // The copy shares the subscribe function, which keeps the chain above alive after temporaries
    // in an expression are gone.
    auto self = *this;
    return Observable<U>([self, make](const Observer<U>& down) {
      auto state = std::make_shared<detail::StageState>();
      // The observer must be complete before the subscription below, since the source may emit
      // during it.
      Observer<T> up = make(down, state);
      state->SetUpstream(self.Subscribe(up));
      return Disposable::Create([state] { state->Stop(); });
    });
  }

  // An exception thrown by f is not turned into OnError; it leaves through the call that emitted
  // the item. The same goes for the predicates and actions of the other operators.
  template <class F>
  auto Select(F f) const -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F, const T&>>;
    return Lift<U>([f](const Observer<U>& down, std::shared_ptr<detail::StageState> st) {
      return Observer<T>{[down, f, st](const T& v) {
                           if (!st->stopped) down.OnNext(f(v));
                         },
                         [down, st](std::exception_ptr e) {
                           if (!st->stopped) {
                             st->stopped = true;
                             down.OnError(e);
                           }
                         },
                         [down, st] {
                           if (!st->stopped) {
                             st->stopped = true;
                             down.OnCompleted();
                           }
                         }};
    });
  }

  Observable<T> Where(std::function<bool(const T&)> pred) const {
    return Lift<T>([pred](const Observer<T>& down, std::shared_ptr<detail::StageState> st) {
      return Observer<T>{[down, pred, st](const T& v) {
                           // The flag is tested first, so the predicate does not run after the
                           // stage has ended.
                           if (!st->stopped && pred(v)) down.OnNext(v);
                         },
                         ForwardError(down, st), ForwardCompleted(down, st)};
    });
  }

  Observable<T> Do(std::function<void(const T&)> action) const {
    return Lift<T>([action](const Observer<T>& down, std::shared_ptr<detail::StageState> st) {
      return Observer<T>{[down, action, st](const T& v) {
                           if (!st->stopped) {
                             // The action sees the item before the downstream does.
                             action(v);
                             down.OnNext(v);
                           }
                         },
                         ForwardError(down, st), ForwardCompleted(down, st)};
    });
  }

  // The first `count` items, then completion.
  Observable<T> Take(int count) const {
    // The source is not subscribed to at all in this case.
    if (count <= 0) {
      return Observable<T>([](const Observer<T>& down) {
        down.OnCompleted();
        return Disposable{};
      });
    }
    return Lift<T>([count](const Observer<T>& down, std::shared_ptr<detail::StageState> st) {
      // The counter is made per subscription, so two subscribers to one Take(3) get three items
      // each.
      auto left = std::make_shared<int>(count);
      return Observer<T>{[down, st, left](const T& v) {
                           if (st->stopped) return;
                           // Take(2) over 5, 6, 7 forwards 5 with one left, then stops, forwards 6
                           // and completes; 7 is not heard.
                           if (--*left <= 0) {
                             // Stopping before delivery matters: if the last item makes the source
                             // emit again, that nested item is dropped instead of exceeding the
                             // count.
                             st->Stop();
                             down.OnNext(v);
                             down.OnCompleted();
                           } else {
                             down.OnNext(v);
                           }
                         },
                         ForwardError(down, st), ForwardCompleted(down, st)};
    });
  }
  Observable<T> First() const { return Take(1); }

  Observable<T> Skip(int count) const {
    return Lift<T>([count](const Observer<T>& down, std::shared_ptr<detail::StageState> st) {
      auto left = std::make_shared<int>(count);
      return Observer<T>{[down, st, left](const T& v) {
                           if (st->stopped) return;
                           // Skip(2) over 5, 6, 7 forwards just 7. A zero or negative count
                           // forwards everything.
                           if (*left > 0) {
                             --*left;
                             return;
                           }
                           down.OnNext(v);
                         },
                         ForwardError(down, st), ForwardCompleted(down, st)};
    });
  }

  Observable<T> SkipWhile(std::function<bool(const T&)> pred) const {
    return Lift<T>([pred](const Observer<T>& down, std::shared_ptr<detail::StageState> st) {
      auto skipping = std::make_shared<bool>(true);
      return Observer<T>{[down, st, skipping, pred](const T& v) {
                           if (st->stopped) return;
                           // Once an item fails the test, the predicate is not asked again:
                           // skipping while below 3, the items 1, 5, 2 come out as 5, 2.
                           if (*skipping && pred(v)) return;
                           *skipping = false;
                           down.OnNext(v);
                         },
                         ForwardError(down, st), ForwardCompleted(down, st)};
    });
  }

  Observable<T> DistinctUntilChanged() const {
    return Lift<T>([](const Observer<T>& down, std::shared_ptr<detail::StageState> st) {
      auto last = std::make_shared<std::optional<T>>();
      return Observer<T>{[down, st, last](const T& v) {
                           if (st->stopped) return;
                           // Compares with the previous item alone, so 1, 1, 2, 1 comes out as 1,
                           // 2, 1. The first item passes because nothing is stored yet. T needs
                           // operator==.
                           if (*last && **last == v) return;
                           *last = v;
                           down.OnNext(v);
                         },
                         ForwardError(down, st), ForwardCompleted(down, st)};
    });
  }

  Observable<Pair<T>> Pairwise() const {
    return Lift<Pair<T>>([](const Observer<Pair<T>>& down, std::shared_ptr<detail::StageState> st) {
      auto last = std::make_shared<std::optional<T>>();
      return Observer<T>{[down, st, last](const T& v) {
                           if (st->stopped) return;
                           // The first item is stored without emitting: 1, 2, 4 gives (1, 2) and
                           // (2, 4). The pair is copied before the stored value is overwritten,
                           // and the store is updated before delivery so that a nested item pairs
                           // correctly.
                           if (*last) {
                             Pair<T> p{**last, v};
                             *last = v;
                             down.OnNext(p);
                           } else {
                             *last = v;
                           }
                         },
                         [down, st](std::exception_ptr e) {
                           if (!st->stopped) {
                             st->stopped = true;
                             down.OnError(e);
                           }
                         },
                         [down, st] {
                           if (!st->stopped) {
                             st->stopped = true;
                             down.OnCompleted();
                           }
                         }};
    });
  }

  // Lets an item through, then drops items until `seconds` of game time have passed.
  Observable<T> ThrottleFirst(double seconds) const {
    return Lift<T>([seconds](const Observer<T>& down, std::shared_ptr<detail::StageState> st) {
      auto openAt = std::make_shared<std::optional<double>>();
      return Observer<T>{[down, st, openAt, seconds](const T& v) {
                           if (st->stopped) return;
                           double now = detail::RxClockSeconds();
                           // With 0.5 seconds, items at 0, 0.3, 0.5 and 0.9 let through those at 0
                           // and 0.5. Dropped items do not extend the wait, and the tolerance
                           // keeps rounding from refusing an item that is just due.
                           if (*openAt && now + 1e-6 < **openAt) return;
                           *openAt = now + seconds;
                           down.OnNext(v);
                         },
                         ForwardError(down, st), ForwardCompleted(down, st)};
    });
  }

  // Forwards items until `other` emits (or completes with an item... any item ends it).
  template <class U>
  Observable<T> TakeUntil(const Observable<U>& other) const {
    auto self = *this;
    return Observable<T>([self, other](const Observer<T>& down) {
      auto st = std::make_shared<detail::StageState>();
      // Subscribed before the source, so that an item arriving at once can end the stream before
      // the source starts. Completion of `other` without an item is ignored, and the source simply
      // goes on.
      auto trigger = std::make_shared<Disposable>();
      *trigger = other.Subscribe(Observer<U>{[st, down, trigger](const U&) {
                                               if (st->stopped) return;
                                               // Cuts off the source before completion is
                                               // announced, so nothing can follow it.
                                               st->Stop();
                                               trigger->Dispose();
                                               down.OnCompleted();
                                             },
                                             [st, down](std::exception_ptr e) {
                                               if (st->stopped) return;
                                               st->Stop();
                                               down.OnError(e);
                                             },
                                             {}});
      // The trigger has already ended the stream, so the source is not subscribed to.
      if (st->stopped) return Disposable{};
      st->SetUpstream(self.Subscribe(Observer<T>{[st, down](const T& v) {
                                                   if (!st->stopped) down.OnNext(v);
                                                 },
                                                 [st, down, trigger](std::exception_ptr e) {
                                                   if (st->stopped) return;
                                                   // The source ended by itself, so the flag is enough
                                                   // for it; the trigger is still listening and has to
                                                   // be released.
                                                   st->stopped = true;
                                                   trigger->Dispose();
                                                   down.OnError(e);
                                                 },
                                                 [st, down, trigger] {
                                                   if (st->stopped) return;
                                                   st->stopped = true;
                                                   trigger->Dispose();
                                                   down.OnCompleted();
                                                 }}));
      return Disposable::Create([st, trigger] {
        st->Stop();
        trigger->Dispose();
      });
    });
  }

  Observable<Unit> AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
  }

  Observable<T> AsObservable() const { return *this; }

  // Items of both streams as they come; completes when both have completed.
  Observable<T> Merge(const Observable<T>& other) const { return MergeAll({*this, other}); }

  static Observable<T> MergeAll(std::vector<Observable<T>> sources) {
    return Observable<T>([sources](const Observer<T>& down) {
      // Only the flag of this state is used; the source handles live in the group below.
      auto st = std::make_shared<detail::StageState>();
      auto subs = std::make_shared<CompositeDisposable>();
      // Counts sources that have not completed: with three of them, the third completion ends the
      // merged stream.
      auto remaining = std::make_shared<size_t>(sources.size());
      if (sources.empty()) down.OnCompleted();
      for (const auto& src : sources) {
        // A source that fails while being subscribed to ends the merge, and those after it are not
        // started.
        if (st->stopped) break;
        subs->Add(src.Subscribe(Observer<T>{[st, down](const T& v) {
                                              if (!st->stopped) down.OnNext(v);
                                            },
                                            [st, down, subs](std::exception_ptr e) {
                                              if (st->stopped) return;
                                              st->stopped = true;
                                              // Also marks the group disposed, so if this source
                                              // failed inside its own Subscribe, Add() disposes
                                              // its handle as soon as it is returned.
                                              subs->Dispose();
                                              down.OnError(e);
                                            },
                                            [st, down, remaining] {
                                              if (st->stopped) return;
                                              if (--*remaining == 0) {
                                                st->stopped = true;
                                                down.OnCompleted();
                                              }
                                            }}));
      }
      return Disposable::Create([st, subs] {
        st->stopped = true;
        subs->Dispose();
      });
    });
  }

  static Observable<T> Return(T value) {
    return Observable<T>([value](const Observer<T>& down) {
      // Both calls happen inside Subscribe, so there is nothing left to dispose afterwards.
      down.OnNext(value);
      down.OnCompleted();
      return Disposable{};
    });
  }
  static Observable<T> Empty() {
    return Observable<T>([](const Observer<T>& down) {
      down.OnCompleted();
      return Disposable{};
    });
  }
  static Observable<T> Never() {
    // Drops the observer, so neither items nor completion arrive.
    return Observable<T>([](const Observer<T>&) { return Disposable{}; });
  }
  static Observable<T> Throw(std::exception_ptr e) {
    return Observable<T>([e](const Observer<T>& down) {
      // For an observer without an error callback this rethrows, so the exception comes out of
      // Subscribe itself.
      down.OnError(e);
      return Disposable{};
    });
  }

 private:
  template <class D>
  static std::function<void(std::exception_ptr)> ForwardError(const Observer<D>& down, std::shared_ptr<detail::StageState> st) {
    return [down, st](std::exception_ptr e) {
      if (st->stopped) return;
      // Set before the call, so a stage passes on one ending at most, whether error or completion.
      st->stopped = true;
      down.OnError(e);
    };
  }
  template <class D>
  static std::function<void()> ForwardCompleted(const Observer<D>& down, std::shared_ptr<detail::StageState> st) {
    return [down, st] {
      if (st->stopped) return;
      st->stopped = true;
      down.OnCompleted();
    };
  }

  // Shared between copies, which makes passing observables by value cheap. Null for a
  // default-built one.
  std::shared_ptr<SubscribeFn> subscribe_;
};

template <class T>
Observable<T> Merge(const Observable<T>& a, const Observable<T>& b) {
  return a.Merge(b);
}

}  // namespace puddle
