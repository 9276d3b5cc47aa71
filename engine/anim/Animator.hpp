#pragma once
// The animation state machine component: runs a controller asset on its object, writes the current
// states' clips to the object's properties and delivers their events to the object's components.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationAssets.hpp"
#include "engine/anim/AnimationSystem.hpp"
#include "engine/anim/ClipBinding.hpp"
#include "engine/anim/StateMachine.hpp"
#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/content/Binding.hpp"

namespace puddle {

class Animator final : public Component, public AnimationEvaluated, private StateMachineListener {
 public:
  static constexpr const char* kTypeName = "puddle.Animator";
  static void Bind(Binder<Animator>& b);

  // The controller; none detaches the state machine (properties keep their last values). Setting a
  // controller again starts it over at its default states with its default parameters. Whenever the
  // running machine goes this way (none, another controller, the same one again, or the start-over of
  // an animator that comes back enabled), the behaviours hear OnStateExit for the current state of
  // each layer once, before the next controller enters its states. Disabling alone pauses the states
  // (they may resume) and a destroyed animator reports nothing.
  Ref<AnimatorController> Controller() const { return controller_; }
  void SetController(Ref<AnimatorController> controller);
  bool HasController() const { return machine_ != nullptr; }

  // Without a controller these do nothing (and GetBool is false).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  int LayerCount() const;

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed >= 0 ? speed : 0; }  // negative or NaN: stand still
  bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  // By default an animator that is disabled (or whose object is hidden) starts over at its default
  // states when it comes back, as the engines authors know do; set this to resume instead.
  bool KeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // Attaches a behaviour to one layer, or to every layer with -1. It stays across controller changes.
  void AddBehaviour(std::shared_ptr<StateMachineBehaviour> behaviour, int layer = -1);
  // The first behaviour of type T on any layer (controller-listed ones included); null when none.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& b : AllBehaviours())
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  // Drops the resolved property bindings; they are resolved again at the next evaluation
  // (after the object's hierarchy changed).
  void Rebind() { bindings_.clear(); }
  // Advances the state machine by `deltaTime` seconds now and applies the pose.
  void Advance(float deltaTime);
  void EvaluateFrame() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct LayerBehaviours {
    int layer;  // -1: every layer
    std::shared_ptr<StateMachineBehaviour> behaviour;
  };
  std::vector<std::shared_ptr<StateMachineBehaviour>> AllBehaviours() const;
  // Code behaviours and those of the controller entry `controllerBehaviours` (-1: none) for a layer.
  std::vector<std::shared_ptr<StateMachineBehaviour>> BehavioursOf(int layer, int controllerBehaviours) const;
  std::vector<std::shared_ptr<StateMachineBehaviour>> BehavioursOf(int layer) const {
    return BehavioursOf(layer, activeControllerBehaviours_);
  }
  // The machine that is going: its entered states end (their pose stays).
  void ReportStatesLeft(const StateMachine& machine, int controllerBehaviours);
  // A machine replaced by a listener while it reports is told to have ended once that report is done,
  // so the behaviours still to hear it do not hear the exit first.
  void ReportStatesLeftDuringUpdate();
  // Reports from a machine that has been replaced while it was updating are not passed on.
  bool ReportsFromCurrentMachine() const { return machine_ && machine_.get() == advancing_; }
  const ClipBinding& BindingFor(const AnimationClip& clip);
  void ApplyPose();

  void OnStateEnter(const AnimatorStateInfo& s) override;
  void OnStateUpdate(const AnimatorStateInfo& s) override;
  void OnStateExit(const AnimatorStateInfo& s) override;
  void OnStateMachineExit(int layer) override;
  void OnClipAdvanced(int layer, const AnimationClip& clip, double from, double to, bool includeFrom) override;

  Ref<AnimatorController> controller_;
  std::shared_ptr<StateMachine> machine_;
  float speed_ = 1;
  bool unscaledTime_ = false;
  bool keepStateOnDisable_ = false;
  bool disabledSinceStart_ = false;
  std::vector<LayerBehaviours> codeBehaviours_;
  const std::vector<LayerBehaviours>* ControllerBehavioursAt(int index) const;
  const StateMachine* advancing_ = nullptr;  // the machine whose Update is running
  struct LeftMachine {
    std::shared_ptr<StateMachine> machine;
    int controllerBehaviours;
  };
  std::optional<LeftMachine> leftDuringUpdate_;
  uint64_t controllerChanges_ = 0;
  // Behaviours a controller lists, kept per controller so that re-attaching it keeps them
  // (observers of a reporter survive a detach and re-attach).
  struct ControllerBehaviours {
    const ControllerDefinition* definition;
    std::shared_ptr<const ControllerDefinition> keepAlive;
    std::vector<LayerBehaviours> behaviours;
  };
  std::vector<ControllerBehaviours> controllerBehaviours_;
  int activeControllerBehaviours_ = -1;  // index into controllerBehaviours_
  struct CachedBinding {
    const AnimationClip* clip;  // owned by the controller's definition, which machine_ keeps alive
    ClipBinding binding;
  };
  std::vector<CachedBinding> bindings_;
  std::vector<Ref<Component>> touched_;
};

}  // namespace puddle
