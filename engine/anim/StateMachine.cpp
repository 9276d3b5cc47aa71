/*
 * Runs the layers of a controller: keeps each layer's current state and clock, decides when
 * transitions fire and reports each step to a listener. The definition is shared and never
 * changed; parameter values and layer states belong to this object. Setters and Play only record a
 * request, and states change inside Update alone, so a listener may call them from a callback.
 * Layers run in index order over the same parameter values, so a trigger used up by one layer is
 * already unset for the next.
 */
#include "engine/anim/StateMachine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace puddle {

namespace {
// A state without a clip still runs for a second per pass, so exit times work on it.
constexpr float kEmptyAnimatorStateLength = 1.0f;
}  // namespace

// The definition must not be null. values_ runs parallel to its parameters and layers_ to its
// layers; triggers start unset and bools at their default.
StateMachine::StateMachine(std::shared_ptr<const ControllerDefinition> definition) : definition_(std::move(definition)) {
  values_.resize(definition_->parameters.size());
  for (size_t i = 0; i < values_.size(); ++i)
    values_[i] = definition_->parameters[i].type == ParameterType::Bool && definition_->parameters[i].defaultBool;
  layers_.resize(definition_->layers.size());
}

// Remembers the full text of each message, so a wrong name used every frame is logged once per
// state machine.
void StateMachine::WarnOnce(const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  Log::Warning(message);
}

// A parameter of the other type is treated like a missing one: the caller gets -1, setters then do
// nothing and getters return false.
int StateMachine::ParameterOrWarn(std::string_view name, ParameterType type) const {
  const int p = definition_->FindParameter(std::string(name));
  const char* kind = type == ParameterType::Trigger ? "trigger" : "bool";
  if (p < 0) {
    WarnOnce("controller \"" + definition_->name + "\" has no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  if (definition_->parameters[static_cast<size_t>(p)].type != type) {
    WarnOnce("controller \"" + definition_->name + "\": parameter \"" + std::string(name) + "\" is not a " + kind);
    return -1;
  }
  return p;
}

// The trigger stays set over any number of updates until a transition that names it is taken or
// ResetTrigger clears it.
void StateMachine::SetTrigger(std::string_view name) {
  if (int p = ParameterOrWarn(name, ParameterType::Trigger); p >= 0) values_[static_cast<size_t>(p)] = 1;
}
void StateMachine::ResetTrigger(std::string_view name) {
  if (int p = ParameterOrWarn(name, ParameterType::Trigger); p >= 0) values_[static_cast<size_t>(p)] = 0;
}
bool StateMachine::IsTriggerSet(std::string_view name) const {
  const int p = ParameterOrWarn(name, ParameterType::Trigger);
  return p >= 0 && values_[static_cast<size_t>(p)];
}
void StateMachine::SetBool(std::string_view name, bool value) {
  if (int p = ParameterOrWarn(name, ParameterType::Bool); p >= 0) values_[static_cast<size_t>(p)] = value;
}
bool StateMachine::GetBool(std::string_view name) const {
  const int p = ParameterOrWarn(name, ParameterType::Bool);
  return p >= 0 && values_[static_cast<size_t>(p)];
}

void StateMachine::Play(std::string_view state, int layer, float normalizedTime) {
  if (layer < 0 || layer >= LayerCount()) {
    WarnOnce("controller \"" + definition_->name + "\" has no layer " + std::to_string(layer));
    return;
  }
  const int s = definition_->FindState(layer, std::string(state));
  if (s < 0) {
    WarnOnce("controller \"" + definition_->name + "\" has no state \"" + std::string(state) + "\" in layer " +
             std::to_string(layer));
    return;
  }
  // A later call before the next Update replaces this one, so the last request wins.
  layers_[static_cast<size_t>(layer)].pendingPlay = std::make_pair(s, std::max(0.0f, normalizedTime));
}

// The result is always above zero, even for a clip of length 0, which keeps the division in
// Normalized valid.
float StateMachine::StateLength(const StateDefinition& s) const {
  return s.clip && s.clip->Length() > 0 ? s.clip->Length() : kEmptyAnimatorStateLength;
}

bool StateMachine::StateLoops(const StateDefinition& s) const {
  if (s.loop) return *s.loop;
  return s.clip && s.clip->Loop();
}

double StateMachine::Normalized(int layer) const {
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (ls.state < 0) return 0;
  const StateDefinition& s = definition_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  return ls.time / StateLength(s);
}

// For a layer out of range, or one that has not entered a state yet, only the layer number is
// filled in.
AnimatorStateInfo StateMachine::CurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  info.layer = layer;
  if (layer < 0 || layer >= LayerCount()) return info;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (ls.state < 0) return info;
  const StateDefinition& s = definition_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  info.name = s.name;
  info.stateIndex = ls.state;
  info.normalizedTime = Normalized(layer);
  info.length = StateLength(s);
  info.speed = s.speed;
  info.loop = StateLoops(s);
  return info;
}

const AnimationClip* StateMachine::CurrentClip(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return nullptr;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (ls.state < 0) return nullptr;
  return definition_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)].clip.get();
}

// Maps the running clock into the clip: with a length of 2, time 5 samples at 1 when looping and
// at 2, the held last frame, when not.
float StateMachine::CurrentClipTime(int layer) const {
  const AnimationClip* clip = CurrentClip(layer);
  if (!clip) return 0;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  const StateDefinition& s = definition_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  const double length = clip->Length();
  if (length <= 0 || ls.time <= 0) return 0;
  if (StateLoops(s)) return static_cast<float>(std::fmod(ls.time, length));
  return static_cast<float>(std::min(ls.time, length));
}

// An empty list holds, which lets a transition with only an exit time pass. Parameter indices are
// used unchecked because the parser has validated them.
bool StateMachine::ConditionsHold(const TransitionDefinition& t) const {
  for (const ConditionDefinition& c : t.conditions) {
    const bool v = values_[static_cast<size_t>(c.parameter)] != 0;
    if (v != c.expected) return false;
  }
  return true;
}

bool StateMachine::ExitTimeReached(int layer, const TransitionDefinition& t) const {
  if (!t.exitTime) return true;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  const StateDefinition& s = definition_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  const double now = Normalized(layer);
  const double exit = *t.exitTime;
  // From 1 upward the exit time is a total number of passes, so it stays met once reached, as it
  // does for a state that does not loop.
  if (!StateLoops(s) || exit >= 1.0) return now >= exit;
  // A looping state meets an exit time below 1 once per pass, when it crosses it.
  if (ls.enteredThisUpdate) return now == exit;
  // The floor rises when the step crosses the exit point of a pass. With exit 0.75, going from 0.7
  // to 0.8 gives 0 against -1 and fires; from 0.8 to 0.9 gives 0 twice and does not; from 1.7 to
  // 1.8 it fires again.
  return std::floor(now - exit) > std::floor(ls.previousNormalized - exit);
}

// The layer is updated before the listener is called, so OnStateEnter already sees the new state.
void StateMachine::Enter(int layer, int state, double normalizedTime, StateMachineListener& listener) {
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  const StateDefinition& s = definition_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  ls.state = state;
  ls.time = normalizedTime * StateLength(s);
  ls.previousNormalized = normalizedTime;
  ls.enteredThisUpdate = true;
  listener.OnStateEnter(CurrentStateInfo(layer));
  // The range is empty, from the entry time to itself; the final true sets it apart from the
  // ordinary steps in Update.
  if (s.clip) listener.OnClipAdvanced(layer, *s.clip, ls.time, ls.time, true);
}

void StateMachine::Take(int layer, const TransitionDefinition& t, StateMachineListener& listener) {
  // Only the triggers this transition names are used up; others stay set for later.
  for (const ConditionDefinition& c : t.conditions)
    if (definition_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
      values_[static_cast<size_t>(c.parameter)] = 0;
  // Must precede Enter, which overwrites the state and time reported here.
  listener.OnStateExit(CurrentStateInfo(layer));
  const LayerDefinition& ld = definition_->layers[static_cast<size_t>(layer)];
  if (t.to == TransitionDefinition::kExit) {
    listener.OnStateMachineExit(layer);
    Enter(layer, ld.defaultState, 0, listener);
  } else {
    Enter(layer, t.to, t.offset, listener);
  }
}

void StateMachine::Update(double deltaTime, StateMachineListener& listener) {
  if (!(deltaTime >= 0)) deltaTime = 0;  // also catches NaN
  const bool first = !started_;
  started_ = true;
  for (int layer = 0; layer < LayerCount(); ++layer) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    const LayerDefinition& ld = definition_->layers[static_cast<size_t>(layer)];
    ls.enteredThisUpdate = false;
    // A Play made before the first Update replaces the default state, which is then never entered
    // or reported.
    if (first && !ls.pendingPlay) Enter(layer, ld.defaultState, 0, listener);
    if (ls.pendingPlay) {
      const auto [state, normalized] = *ls.pendingPlay;
      ls.pendingPlay.reset();
      if (ls.state >= 0) listener.OnStateExit(CurrentStateInfo(layer));
      Enter(layer, state, normalized, listener);
    }
    // Fetched only now because the entries above may have changed the state.
    const StateDefinition* s = &ld.states[static_cast<size_t>(ls.state)];
    // A state entered earlier in this call does not advance until the next Update, so its first
    // frame shows the entry time.
    if (!ls.enteredThisUpdate) {
      ls.previousNormalized = Normalized(layer);
      const double from = ls.time;
      ls.time += deltaTime * s->speed;
      if (s->clip) listener.OnClipAdvanced(layer, *s->clip, from, ls.time, false);
    }
    listener.OnStateUpdate(CurrentStateInfo(layer));

    // Any-state transitions go before the state's own, and within each list the first match wins.
    // A layer takes at most one transition per update, so a chain of them needs several.
    const TransitionDefinition* chosen = nullptr;
    for (const TransitionDefinition& t : ld.anyStateTransitions) {
      if (!t.canTransitionToSelf && t.to == ls.state) continue;
      if (ConditionsHold(t) && ExitTimeReached(layer, t)) {
        chosen = &t;
        break;
      }
    }
    if (!chosen) {
      for (const TransitionDefinition& t : s->transitions) {
        if (ConditionsHold(t) && ExitTimeReached(layer, t)) {
          chosen = &t;
          break;
        }
      }
    }
    if (chosen) Take(layer, *chosen, listener);
  }
}

}  // namespace puddle
