/*
 * Switches components on and off and ties tokens, callbacks and delayed actions to their lifetime,
 * while Engine keeps the update list and does the tear-down.
 */
#include "engine/core/Component.hpp"

#include <typeinfo>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

Component::~Component() { delete destroySource_; }

Ref<SceneObject> Component::OwnerRef() const { return Ref<SceneObject>(owner_); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner, before Awake or after destruction, only the flag is stored.
  if (!owner_ || destroyed_ || !awoken_) return;
  if (enabled && owner_->ActiveInHierarchy() && !enabledCalled_) {
    // Set before the callback runs, so an OnEnable that calls SetEnabled(false) still gets its
    // OnDisable.
    enabledCalled_ = true;
    Engine::Current().OnComponentEnabled(this);
    Engine::SafeCall(this, "OnEnable", &Component::OnEnable);
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    Engine::Current().OnComponentDisabled(this);
    Engine::SafeCall(this, "OnDisable", &Component::OnDisable);
  }
}

CancellationToken Component::DestroyCancellationToken() {
  if (!destroySource_) {
    destroySource_ = new CancellationTokenSource();
    // Tear-down sets destroyed_ before it calls OnDestroy, so a token first asked for in that
    // callback or later comes from a source that is already cancelled.
    if (destroyed_) destroySource_->Cancel();
  }
  return destroySource_->Token();
}

void Component::OnDestroyed(std::function<void()> callback) { destroyCallbacks_.push_back(std::move(callback)); }

void Component::Invoke(std::function<void()> action, float delaySeconds) {
  Engine::Current().AddInvoke(this, std::move(action), delaySeconds);
}

std::string Component::DebugName() const {
  std::string type = typeid(*this).name();
  return (owner_ ? owner_->Path() : std::string("?")) + " (" + type + ")";
}

const Disposable& Disposable::AddTo(Component& component) const {
  component.DestroyDisposables().Add(*this);
  return *this;
}

const Disposable& Disposable::AddTo(SceneObject& object) const {
  object.DestroyDisposables().Add(*this);
  return *this;
}

}  // namespace puddle
