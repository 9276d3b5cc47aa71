#pragma once
// Cancellation sources and tokens. Callbacks run synchronously, in registration order, on the thread
// that cancels (the main thread in this engine).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace puddle {

namespace detail {
struct CancelState {
  bool canceled = false;
  uint64_t nextId = 1;
  struct Entry {
    uint64_t id;
    std::function<void()> callback;
  };
  std::vector<Entry> callbacks;
  bool Cancel();
  uint64_t Add(std::function<void()> cb);
  void Remove(uint64_t id);
};
}  // namespace detail

class CancellationTokenRegistration {
 public:
  CancellationTokenRegistration() = default;
  CancellationTokenRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id) : state_(std::move(state)), id_(id) {}
  CancellationTokenRegistration(CancellationTokenRegistration&& o) noexcept { *this = std::move(o); }
  CancellationTokenRegistration& operator=(CancellationTokenRegistration&& o) noexcept {
    if (this != &o) {
      Dispose();
      state_ = std::move(o.state_);
      id_ = o.id_;
      o.id_ = 0;
    }
    return *this;
  }
  CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
  CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
  ~CancellationTokenRegistration() { Dispose(); }
  // Removes the callback; it will not run. Safe to call more than once.
  void Dispose();

 private:
  std::weak_ptr<detail::CancelState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  CancellationToken() = default;  // the token that never cancels
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const { return state_ && state_->canceled; }
  bool CanBeCanceled() const { return state_ != nullptr; }
  void ThrowIfCancellationRequested() const;
  // Runs `callback` once at cancellation; at once if already cancelled. Dropping the returned
  // registration unregisters the callback.
  [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;
  bool operator==(const CancellationToken& o) const { return state_ == o.state_; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->canceled; }
  void Cancel();
  // Cancelled when this source or any of the given tokens is cancelled.
  static CancellationTokenSource CreateLinkedTokenSource(CancellationToken a, CancellationToken b);
  static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);
  // Unhooks from linked tokens. The source itself stays usable.
  void Dispose();

 private:
  std::shared_ptr<detail::CancelState> state_;
  std::shared_ptr<std::vector<CancellationTokenRegistration>> links_;
};

}  // namespace puddle
