/*
 * Ties delayed actions and replaceable steps to a component's lifetime. The delay helper builds a
 * wait and passes it to WaitThen, which starts a forgotten coroutine that checks the owner again
 * before acting. RenewableCancellation instead hands out one token at a time, linked to the
 * owner's destruction token.
 */
#include "engine/task/ComponentTasks.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/task/Waits.hpp"

namespace puddle {

namespace {

// Destroyed, or on its way out this frame (the component, its object or an ancestor asked to go).
bool IsGone(const Ref<Component>& owner) {
  const Component* c = owner.Get();
  if (c == nullptr || c->IsDestroyRequested()) return true;
  for (const SceneObject* o = &c->Owner(); o != nullptr; o = o->Parent())
    if (o->IsDestroyRequested()) return true;
  return false;
}

Task<void> WaitThenTask(Ref<Component> owner, CancellationToken ownerToken, Task<void> wait, std::function<void()> action) {
  co_await AttachCancellation(std::move(wait), ownerToken);
  // The token alone is not enough: a wait that has already finished skips the cancellation gate,
  // and destruction may have been requested on an ancestor.
  if (IsGone(owner)) co_return;
  action();
}

Task<void> Delay(double seconds, CancellationToken token) { co_await WaitSeconds(seconds, token); }

}  // namespace

void WaitThen(Component& owner, Task<void> wait, std::function<void()> action) {
  const Ref<Component> ref(&owner);
  if (IsGone(ref)) return;
  WaitThenTask(ref, owner.DestroyCancellationToken(), std::move(wait), std::move(action)).Forget();
}

void DelayThen(Component& owner, double seconds, std::function<void()> action) {
  // Checked here as well because Delay starts as soon as it is called, before WaitThen could
  // refuse.
  if (IsGone(Ref<Component>(&owner))) return;
  WaitThen(owner, Delay(seconds, owner.DestroyCancellationToken()), std::move(action));
}

CancellationTokenSource RenewableCancellation::Cancelled() {
  CancellationTokenSource source;
  source.Cancel();
  return source;
}

CancellationToken RenewableCancellation::Renew() {
  // Steps waiting on the old token may resume inside this call, before the new token exists.
  source_.Cancel();
  source_.Dispose();
  source_ = CancellationTokenSource::CreateLinkedTokenSource(owner_.DestroyCancellationToken(), CancellationToken::None());
  return source_.Token();
}

}  // namespace puddle
