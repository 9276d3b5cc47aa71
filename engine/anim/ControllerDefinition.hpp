#pragma once
// The data of an animation state machine (`*.controller.json`): parameters, layers, states and
// transitions. Read once per controller asset and shared by every animator that uses it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.hpp"

namespace puddle {

enum class ParameterType { Trigger, Bool };

struct ParameterDefinition {
  std::string name;
  ParameterType type = ParameterType::Trigger;
  bool defaultBool = false;
};

struct ConditionDefinition {
  int parameter = -1;    // index into the parameters
  bool expected = true;  // for bools: the value that passes; triggers pass when set
};

struct TransitionDefinition {
  static constexpr int kExit = -1;
  int to = kExit;  // destination state index, or kExit: leave the state machine (then its default state)
  std::vector<ConditionDefinition> conditions;
  std::optional<float> exitTime;    // normalized time the source must reach
  float offset = 0;                 // normalized time at which the destination starts
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct StateDefinition {
  std::string name;
  std::string clipAddress;                    // empty: a state without motion
  std::shared_ptr<const AnimationClip> clip;  // resolved by the loader; null when missing
  float speed = 1;
  std::optional<bool> loop;  // overrides the clip's loop flag when given
  std::vector<TransitionDefinition> transitions;
};

struct LayerDefinition {
  std::string name;
  int defaultState = 0;
  std::vector<StateDefinition> states;
  std::vector<TransitionDefinition> anyStateTransitions;
  std::vector<std::string> behaviours;  // registered state-machine behaviour type names
};

struct ControllerDefinition {
  std::string name;
  std::vector<ParameterDefinition> parameters;
  std::vector<LayerDefinition> layers;

  int FindParameter(const std::string& parameterName) const;
  int FindState(int layer, const std::string& stateName) const;
};

// Reads a controller document (`*.controller.json`):
//   {"parameters": [{"name": "Tap", "type": "trigger"}, {"name": "Highlighting", "type": "bool", "default": false}],
//    "layers": [{"name": "Base", "defaultState": "Idle", "behaviours": ["puddle.StateMachineEventReporter"],
//      "states": [{"name": "Idle", "clip": "AnimIdle", "speed": 1, "loop": true,
//                  "transitions": [{"to": "Tap", "conditions": [{"parameter": "Tap"}]}]},
//                 {"name": "Tap", "clip": "AnimTap",
//                  "transitions": [{"exit": true, "exitTime": 1.0}]}],     (exit: leave the machine)
//      "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "Highlighting", "value": false}],
//                               "canTransitionToSelf": false, "offset": 0}]}]}
// Clip addresses are kept, not resolved. Throws AnimationContentException naming the controller and
// the offending entry.
ControllerDefinition ParseControllerDefinition(const nlohmann::json& doc, const std::string& name);

}  // namespace puddle
