/*
 * Implements cancellation as one shared state that sources and tokens point to, holding a flag and
 * a list of callbacks. Cancelling sets the flag once and runs the callbacks in the caller's stack.
 * Registrations refer to the state weakly, and dropping one takes its callback off the list. A
 * linked source is an ordinary source whose state is cancelled by callbacks registered on other
 * tokens.
 */
#include "engine/task/Cancellation.hpp"

#include "engine/core/Exception.hpp"

namespace puddle {
namespace detail {

bool CancelState::Cancel() {
  if (canceled) return false;
  // Set before the callbacks run, so a nested Cancel returns false and a Register made from a
  // callback runs its callback at once.
  canceled = true;
  // Callbacks may register or remove others while we run; take them out first.
  std::vector<Entry> run;
  run.swap(callbacks);
  for (auto& e : run) {
    if (e.callback) e.callback();
  }
  return true;
}

uint64_t CancelState::Add(std::function<void()> cb) {
  uint64_t id = nextId++;
  callbacks.push_back({id, std::move(cb)});
  return id;
}

void CancelState::Remove(uint64_t id) {
  for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
    if (it->id == id) {
      callbacks.erase(it);
      return;
    }
  }
}

}  // namespace detail

void CancellationTokenRegistration::Dispose() {
  if (id_ == 0) return;
  if (auto s = state_.lock()) s->Remove(id_);
  id_ = 0;
  state_.reset();
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  if (state_->canceled) {
    callback();
    // The callback has already run, so the empty registration has nothing to remove.
    return {};
  }
  uint64_t id = state_->Add(std::move(callback));
  return CancellationTokenRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancelState>()), links_(std::make_shared<std::vector<CancellationTokenRegistration>>()) {}

void CancellationTokenSource::Cancel() {
  auto keep = state_;  // a callback may drop the last owner of this source
  keep->Cancel();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(CancellationToken a, CancellationToken b) {
  return CreateLinkedTokenSource(std::vector<CancellationToken>{a, b});
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
  CancellationTokenSource linked;
  // Weak, so that a long-lived token does not keep the state of a linked source alive through its
  // callback.
  std::weak_ptr<detail::CancelState> weak = linked.state_;
  for (const auto& t : tokens) {
    // Registering on an already cancelled token cancels the linked state on the spot, and the
    // remaining tokens can add nothing.
    if (linked.state_->canceled) break;
    linked.links_->push_back(t.Register([weak] {
      if (auto s = weak.lock()) s->Cancel();
    }));
  }
  return linked;
}

// Destroying the registrations removes their callbacks from the other tokens. Copies of this
// source share the list, so they are unhooked too.
void CancellationTokenSource::Dispose() { links_->clear(); }

}  // namespace puddle
