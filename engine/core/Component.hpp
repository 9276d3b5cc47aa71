#pragma once
// Components: the behaviour attached to scene objects, with the lifecycle of the engines authors know:
// Awake (created) → OnEnable → Start (before the first Update) → Update / LateUpdate / FixedUpdate →
// OnDisable → OnDestroy. Components of inactive objects are created (Awake) when first activated.
#include <functional>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/task/Cancellation.hpp"

namespace puddle {

class SceneObject;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  Ref<SceneObject> OwnerRef() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (what gets per-frame calls).
  bool IsActiveAndEnabled() const { return enabledCalled_; }
  bool HasStarted() const { return started_; }
  bool IsAwake() const { return awoken_; }

  // Cancelled when the component is destroyed; asynchronous steps of a component take it.
  CancellationToken DestroyCancellationToken();
  // Disposed when the component is destroyed (see Disposable::AddTo).
  CompositeDisposable& DestroyDisposables() { return destroyDisposables_; }
  // Called once at destruction, after OnDestroy.
  void OnDestroyed(std::function<void()> callback);

  // Runs `action` after `delaySeconds` of game time, in a later frame's update even for a zero delay.
  // Dropped if the component is destroyed first.
  void Invoke(std::function<void()> action, float delaySeconds = 0);

  // Told after an animation changed bound fields of this component this frame.
  virtual void OnDidApplyAnimationProperties() {}

  std::string DebugName() const override;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  int updateIndex_ = -1;
  CancellationTokenSource* destroySource_ = nullptr;
  CompositeDisposable destroyDisposables_;
  std::vector<std::function<void()>> destroyCallbacks_;
};

}  // namespace puddle
