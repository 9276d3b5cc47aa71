/*
 * Pushes items from code to a list of observers and remembers how the stream ended. Subject
 * forwards each item at once, while the replaying and single-result variants wrap a Subject and
 * keep extra state for late subscribers. In all three the first error or completion sets a done
 * flag, after which further input is ignored. State sits behind shared pointers that the
 * observables capture, so an observable stays usable after its subject object is gone.
 */
#pragma once
// Subjects: streams fed from code. Observers that subscribe during an emission first hear the next
// item; observers that unsubscribe during an emission hear nothing more.
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Exception.hpp"
#include "engine/rx/Observable.hpp"

namespace puddle {

namespace detail {

template <class T>
class ObserverList {
 public:
  struct Node {
    Observer<T> observer;
    bool active = true;
  };

  Disposable Add(const Observer<T>& o, std::shared_ptr<ObserverList> self) {
    auto node = std::make_shared<Node>(Node{o, true});
    nodes_.push_back(node);
    // The handle holds only weak references, so keeping it does not keep the list or the observer
    // alive, and disposing after the list is gone does nothing.
    std::weak_ptr<ObserverList> weakList = self;
    std::weak_ptr<Node> weakNode = node;
    return Disposable::Create([weakList, weakNode] {
      if (auto n = weakNode.lock()) n->active = false;
      if (auto l = weakList.lock()) l->Compact();
    });
  }

  template <class F>
  void ForEach(F&& f) {
    // Emissions can nest when an observer emits again. Only the outermost one brings the depth
    // back to 0 and compacts, and the guard does this even if an observer throws.
    ++depth_;
    struct Guard {
      ObserverList* l;
      ~Guard() {
        if (--l->depth_ == 0) l->Compact();
      }
    } guard{this};
    size_t count = nodes_.size();  // later subscribers wait for the next item
    for (size_t i = 0; i < count; ++i) {
      // The copied pointer keeps the node alive and valid if the observer subscribes others and
      // the vector reallocates.
      std::shared_ptr<Node> n = nodes_[i];
      if (n->active) f(n->observer);
    }
  }

  void DeactivateAll() {
    for (auto& n : nodes_) n->active = false;
    Compact();
  }
  size_t Count() const {
    size_t c = 0;
    for (auto& n : nodes_) c += n->active ? 1 : 0;
    return c;
  }

 private:
  void Compact() {
    // Erasing during an emission would shift the indexes ForEach is using. With A, B, C, if A
    // unsubscribes at index 0, B would move to 0 and index 1 would reach C, skipping B. Inactive
    // nodes therefore stay until the loop ends.
    if (depth_ > 0) return;
    std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return !n->active; });
  }
  std::vector<std::shared_ptr<Node>> nodes_;
  int depth_ = 0;
};

}  // namespace detail

template <class T>
class Subject {
 public:
  Subject() : list_(std::make_shared<detail::ObserverList<T>>()), state_(std::make_shared<Terminal>()) {}

  void OnNext(const T& value) {
    if (state_->done) return;
    list_->ForEach([&](const Observer<T>& o) { o.OnNext(value); });
  }
  void OnError(std::exception_ptr e) {
    if (state_->done) return;
    // Set before notifying, so an observer that calls back into the subject cannot end it twice,
    // and one that subscribes now gets the error directly.
    state_->done = true;
    state_->error = e;
    list_->ForEach([&](const Observer<T>& o) { o.OnError(e); });
    list_->DeactivateAll();
  }
  void OnCompleted() {
    if (state_->done) return;
    state_->done = true;
    list_->ForEach([&](const Observer<T>& o) { o.OnCompleted(); });
    list_->DeactivateAll();
  }
  // Detaches every observer without telling them.
  void Dispose() {
    // No error is stored here, so whoever subscribes after this is told the stream completed.
    state_->done = true;
    list_->DeactivateAll();
  }

  bool HasObservers() const { return list_->Count() > 0; }
  // Also true after an error or Dispose, not just after normal completion.
  bool IsCompleted() const { return state_->done; }

  Observable<T> AsObservable() const {
    auto list = list_;
    auto state = state_;
    return Observable<T>([list, state](const Observer<T>& o) -> Disposable {
      if (state->done) {
        if (state->error) o.OnError(state->error);
        else o.OnCompleted();
        return {};
      }
      return list->Add(o, list);
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT
  Disposable Subscribe(std::function<void(const T&)> onNext) const { return AsObservable().Subscribe(std::move(onNext)); }
  Disposable Subscribe(const Observer<T>& o) const { return AsObservable().Subscribe(o); }

 private:
  struct Terminal {
    bool done = false;
    std::exception_ptr error;
  };
  std::shared_ptr<detail::ObserverList<T>> list_;
  std::shared_ptr<Terminal> state_;
};

// Replays the last `bufferSize` items (and the end, if any) to every new subscriber.
template <class T>
class ReplaySubject {
 public:
  explicit ReplaySubject(size_t bufferSize = SIZE_MAX) : s_(std::make_shared<State>()) { s_->bufferSize = bufferSize; }

  void OnNext(const T& value) {
    if (s_->done) return;
    // Buffered before it is emitted, so a subscriber joining during this emission gets the item
    // from the buffer. With a size of 2, sending 1, 2, 3 leaves 2, 3; with size 0 nothing is kept.
    s_->buffer.push_back(value);
    while (s_->buffer.size() > s_->bufferSize) s_->buffer.pop_front();
    s_->subject.OnNext(value);
  }
  void OnError(std::exception_ptr e) {
    if (s_->done) return;
    s_->done = true;
    s_->error = e;
    s_->subject.OnError(e);
  }
  void OnCompleted() {
    if (s_->done) return;
    s_->done = true;
    s_->subject.OnCompleted();
  }
  Observable<T> AsObservable() const {
    auto s = s_;
    return Observable<T>([s](const Observer<T>& o) -> Disposable {
      // Iterates over a copy because an observer may push items during replay, which would
      // invalidate the deque's iterators.
      auto snapshot = s->buffer;
      for (const auto& v : snapshot) o.OnNext(v);
      if (s->done) {
        if (s->error) o.OnError(s->error);
        else o.OnCompleted();
        return {};
      }
      return s->subject.AsObservable().Subscribe(o);
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT
  Disposable Subscribe(std::function<void(const T&)> onNext) const { return AsObservable().Subscribe(std::move(onNext)); }

 private:
  struct State {
    size_t bufferSize;
    std::deque<T> buffer;
    Subject<T> subject;
    bool done = false;
    std::exception_ptr error;
  };
  std::shared_ptr<State> s_;
};

// A single result: the last item is delivered with completion, also to late subscribers.
template <class T>
class AsyncSubject {
 public:
  AsyncSubject() : s_(std::make_shared<State>()) {}
  void OnNext(const T& value) {
    // Each item overwrites the one before and nothing is emitted yet. Sending 1, then 2, then
    // completing delivers just 2.
    if (!s_->done) s_->value = value;
  }
  void OnError(std::exception_ptr e) {
    if (s_->done) return;
    s_->done = true;
    s_->error = e;
    s_->subject.OnError(e);
  }
  void OnCompleted() {
    if (s_->done) return;
    // Marked done before delivery, so an observer that subscribes from inside a handler takes the
    // late path and gets value and completion at once.
    s_->done = true;
    if (s_->value) s_->subject.OnNext(*s_->value);
    s_->subject.OnCompleted();
  }
  bool IsCompleted() const { return s_->done; }
  // Can be true before completion, while Value() still throws.
  bool HasValue() const { return s_->value.has_value(); }
  const T& Value() const {
    if (!s_->done || !s_->value) throw InvalidOperationException("The subject has no result yet.");
    return *s_->value;
  }
  Observable<T> AsObservable() const {
    auto s = s_;
    return Observable<T>([s](const Observer<T>& o) -> Disposable {
      if (s->done) {
        // After an error a late subscriber gets the error alone, even if an item had been stored.
        if (s->error) {
          o.OnError(s->error);
        } else {
          if (s->value) o.OnNext(*s->value);
          o.OnCompleted();
        }
        return {};
      }
      return s->subject.AsObservable().Subscribe(o);
    });
  }
  operator Observable<T>() const { return AsObservable(); }  // NOLINT
  Disposable Subscribe(std::function<void(const T&)> onNext) const { return AsObservable().Subscribe(std::move(onNext)); }

 private:
  struct State {
    std::optional<T> value;
    Subject<T> subject;
    bool done = false;
    std::exception_ptr error;
  };
  std::shared_ptr<State> s_;
};

}  // namespace puddle
