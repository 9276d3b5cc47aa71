#pragma once
// Disposable subscriptions and groups of them.
#include <functional>
#include <memory>
#include <vector>

namespace puddle {

class Component;
class SceneObject;
class CompositeDisposable;

class Disposable {
 public:
  Disposable() = default;  // nothing to dispose
  static Disposable Create(std::function<void()> onDispose);
  static Disposable Empty() { return {}; }

  void Dispose() const;
  bool IsDisposed() const;

  // Disposes this subscription together with the group, or when the component / object is destroyed.
  const Disposable& AddTo(CompositeDisposable& group) const;
  const Disposable& AddTo(Component& component) const;
  const Disposable& AddTo(SceneObject& object) const;

 private:
  struct State {
    std::function<void()> onDispose;
    bool disposed = false;
  };
  std::shared_ptr<State> state_;
};

class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable() = default;  // leaving scope does not dispose: owners call Dispose()

  void Add(const Disposable& d);
  // Disposes every member; the group stays usable.
  void Clear();
  // Disposes every member; later additions are disposed at once.
  void Dispose();
  bool IsDisposed() const { return disposed_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

// Holds one disposable at a time; assigning disposes the previous one.
class SerialDisposable {
 public:
  void Set(Disposable d) {
    if (disposed_) {
      d.Dispose();
      return;
    }
    current_.Dispose();
    current_ = std::move(d);
  }
  void Dispose() {
    disposed_ = true;
    current_.Dispose();
  }

 private:
  Disposable current_;
  bool disposed_ = false;
};

}  // namespace puddle
