#pragma once
// The running state of one controller for one animated object: parameter values and, per layer,
// the current state and its time. Knows nothing about scene objects; the Animator feeds it time,
// listens to its reports and samples the clips it names.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ControllerDefinition.hpp"

namespace puddle {

// What a state reports about itself (the engine's "animator state info").
struct AnimatorStateInfo {
  std::string name;
  int layer = 0;
  int stateIndex = -1;
  double normalizedTime = 0;  // keeps growing past 1 while the state stays (loops counted)
  float length = 0;           // seconds of one pass at speed 1
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

// Hears what the state machine does during Update. Defaults do nothing.
class StateMachineListener {
 public:
  virtual ~StateMachineListener() = default;
  virtual void OnStateEnter(const AnimatorStateInfo&) {}
  virtual void OnStateUpdate(const AnimatorStateInfo&) {}
  virtual void OnStateExit(const AnimatorStateInfo&) {}
  // A transition to the exit was taken (the layer then starts over at its default state).
  virtual void OnStateMachineExit(int /*layer*/) {}
  // The clip of a state moved from `from` to `to` (playing seconds); animation events fire from here.
  virtual void OnClipAdvanced(int /*layer*/, const AnimationClip& /*clip*/, double /*from*/, double /*to*/,
                              bool /*includeFrom*/) {}
};

class StateMachine {
 public:
  explicit StateMachine(std::shared_ptr<const ControllerDefinition> definition);

  const ControllerDefinition& Definition() const { return *definition_; }
  int LayerCount() const { return static_cast<int>(layers_.size()); }

  // Unknown parameter names are reported once (a warning in the log) and otherwise ignored.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Switches the layer to `state` at the next Update, starting at `normalizedTime`.
  // An unknown state or layer is reported once and ignored.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

  // Advances every layer by `deltaTime` seconds (already scaled by the animator's speed).
  // Per layer: enter the default state on the first update, apply a pending Play, advance the
  // current state (its clip's events in time order), report the update, then take at most one
  // transition (any-state transitions first, each list in its order) whose conditions hold;
  // the triggers it tested are consumed. A state left reports its exit before the next one enters.
  void Update(double deltaTime, StateMachineListener& listener);

  bool Started() const { return started_; }
  AnimatorStateInfo CurrentStateInfo(int layer) const;
  // The clip the layer shows now and the time within it to sample; null clip for empty states.
  const AnimationClip* CurrentClip(int layer) const;
  float CurrentClipTime(int layer) const;

 private:
  struct LayerState {
    int state = -1;
    double time = 0;                // seconds in the state (scaled by the state's speed)
    double previousNormalized = 0;  // before the last advance, for exit-time crossings
    bool enteredThisUpdate = false;
    std::optional<std::pair<int, float>> pendingPlay;
  };

  float StateLength(const StateDefinition& s) const;
  bool StateLoops(const StateDefinition& s) const;
  double Normalized(int layer) const;
  bool ConditionsHold(const TransitionDefinition& t) const;
  bool ExitTimeReached(int layer, const TransitionDefinition& t) const;
  void Enter(int layer, int state, double normalizedTime, StateMachineListener& listener);
  void Take(int layer, const TransitionDefinition& t, StateMachineListener& listener);
  int ParameterOrWarn(std::string_view name, ParameterType type) const;
  void WarnOnce(const std::string& message) const;

  std::shared_ptr<const ControllerDefinition> definition_;
  std::vector<uint8_t> values_;  // one per parameter: trigger set / bool value
  std::vector<LayerState> layers_;
  bool started_ = false;
  mutable std::vector<std::string> warned_;
};

}  // namespace puddle
