#pragma once
// Asynchronous steps on behalf of a component that end with it: "wait, then act" where the act never
// runs once the component has been destroyed (a scene that closed while a delayed sound was pending),
// and the cancellation of a step in progress that a newer one replaces.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace puddle {

// Runs `action` once `wait` has completed, unless `owner` has been destroyed (or its destruction
// requested) by then: then nothing runs and nothing is reported. `wait` should take
// owner.DestroyCancellationToken() itself, so that its own work stops with the owner too; the action
// is held back either way. Errors of `wait` (other than cancellation) and of `action` go to the log.
// A finished `wait` runs `action` at once.
void WaitThen(Component& owner, Task<void> wait, std::function<void()> action);

// Runs `action` after `seconds` of scaled game time, unless `owner` has been destroyed by then.
void DelayThen(Component& owner, double seconds, std::function<void()> action);

// The token of "the step in progress" that a newer step replaces (a tap that starts a reading over):
// Renew() cancels the previous token and returns a new one, which the owner's destruction cancels
// as well. Lives in the owner, as a member.
class RenewableCancellation {
 public:
  explicit RenewableCancellation(Component& owner) : owner_(owner) {}
  RenewableCancellation(const RenewableCancellation&) = delete;
  RenewableCancellation& operator=(const RenewableCancellation&) = delete;
  ~RenewableCancellation() { source_.Dispose(); }

  CancellationToken Renew();
  // Cancels the step in progress, if any.
  void Cancel() { source_.Cancel(); }
  // The token of the step in progress (cancelled before the first Renew).
  CancellationToken Token() const { return source_.Token(); }

 private:
  static CancellationTokenSource Cancelled();
  Component& owner_;  // the component this is a member of
  CancellationTokenSource source_ = Cancelled();
};

}  // namespace puddle
