/*
 * Runs a clean-up callback at most once however many copies of a handle exist, because copies
 * share one state. Groups collect handles and dispose them together.
 */
#include "engine/rx/Disposable.hpp"

namespace puddle {

Disposable Disposable::Create(std::function<void()> onDispose) {
  Disposable d;
  d.state_ = std::make_shared<State>();
  d.state_->onDispose = std::move(onDispose);
  return d;
}

void Disposable::Dispose() const {
  if (!state_ || state_->disposed) return;
  state_->disposed = true;
  // Taken out before it runs, so its captures are freed when this call ends.
  auto fn = std::move(state_->onDispose);
  state_->onDispose = nullptr;
  if (fn) fn();
}

bool Disposable::IsDisposed() const { return !state_ || state_->disposed; }

const Disposable& Disposable::AddTo(CompositeDisposable& group) const {
  group.Add(*this);
  return *this;
}

void CompositeDisposable::Add(const Disposable& d) {
  if (disposed_) {
    d.Dispose();
    return;
  }
  // Drop finished members now and then so long-lived groups do not grow without bound.
  if (items_.size() >= 64 && items_.size() % 64 == 0) {
    std::erase_if(items_, [](const Disposable& x) { return x.IsDisposed(); });
  }
  items_.push_back(d);
}

void CompositeDisposable::Clear() {
  // Moved out first, so a callback that adds to the group does not disturb the loop.
  auto items = std::move(items_);
  items_.clear();
  for (auto& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
  disposed_ = true;
  Clear();
}

}  // namespace puddle
