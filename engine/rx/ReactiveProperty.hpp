/*
 * Keeps values that tell observers about changes, as a single value or as a list. Both update
 * their storage before emitting through a Subject, so a handler that reads back sees the new
 * state. The single value lives in a shared State, so copies of a property and the observables
 * taken from it work on the same value. The list has a separate subject for each kind of change
 * and replays nothing to a new subscriber.
 */
#pragma once
// Observable values and collections.
#include <vector>

#include "engine/rx/Subject.hpp"

namespace puddle {

// Delivers its current value on subscribe, then every change.
template <class T>
class ReactiveProperty {
 public:
  ReactiveProperty() : s_(std::make_shared<State>()) {}
  explicit ReactiveProperty(T initial) : s_(std::make_shared<State>()) { s_->value = std::move(initial); }

  const T& Value() const { return s_->value; }
  void SetValue(const T& v) {
    // Setting an equal value emits nothing, so this path needs T to have operator==.
    if (s_->value == v) return;
    s_->value = v;
    s_->subject.OnNext(s_->value);
  }
  void SetValueAndForceNotify(const T& v) {
    s_->value = v;
    s_->subject.OnNext(s_->value);
  }
  Observable<T> AsObservable() const {
    auto s = s_;
    return Observable<T>([s](const Observer<T>& o) {
      // Subscribing first means a change the observer makes while handling its initial value
      // reaches it too.
      auto d = s->subject.AsObservable().Subscribe(o);
      o.OnNext(s->value);
      return d;
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT
  Disposable Subscribe(std::function<void(const T&)> onNext) const { return AsObservable().Subscribe(std::move(onNext)); }
  bool HasObservers() const { return s_->subject.HasObservers(); }

 private:
  struct State {
    T value{};
    Subject<T> subject;
  };
  std::shared_ptr<State> s_;
};

template <class T>
struct CollectionAddEvent {
  int Index;
  T Value;
};
template <class T>
struct CollectionReplaceEvent {
  int Index;
  T OldValue;
  T NewValue;
};
template <class T>
struct CollectionRemoveEvent {
  int Index;
  T Value;
};

template <class T>
class ReactiveCollection {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // A negative index becomes a huge size_t, so at() throws std::out_of_range for it as well.
  const T& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
  const std::vector<T>& Items() const { return items_; }

  void Add(const T& v) {
    items_.push_back(v);
    add_.OnNext({Count() - 1, v});
    count_.OnNext(Count());
  }
  void Replace(int i, const T& v) {
    T old = items_.at(static_cast<size_t>(i));
    items_[static_cast<size_t>(i)] = v;
    replace_.OnNext({i, old, v});
  }
  void RemoveAt(int i) {
    // The bounds check throws before anything changes, and the copy survives the erase for the
    // event. With a, b, c, RemoveAt(1) emits {1, b}, then count 2.
    T old = items_.at(static_cast<size_t>(i));
    items_.erase(items_.begin() + i);
    remove_.OnNext({i, old});
    count_.OnNext(Count());
  }
  void Clear() {
    // Sends no remove events, and emits reset and count 0 even if the list was already empty.
    items_.clear();
    reset_.OnNext(Unit{});
    count_.OnNext(0);
  }
  Observable<CollectionAddEvent<T>> ObserveAdd() const { return add_.AsObservable(); }
  Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return replace_.AsObservable(); }
  Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return remove_.AsObservable(); }
  Observable<int> ObserveCountChanged() const { return count_.AsObservable(); }
  Observable<Unit> ObserveReset() const { return reset_.AsObservable(); }

 private:
  std::vector<T> items_;
  Subject<CollectionAddEvent<T>> add_;
  Subject<CollectionReplaceEvent<T>> replace_;
  Subject<CollectionRemoveEvent<T>> remove_;
  Subject<int> count_;
  Subject<Unit> reset_;
};

}  // namespace puddle
