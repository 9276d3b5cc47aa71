/*
 * Turns a controller's JSON document into plain definition data in which names have become
 * indices. Parameters are read first, then each layer's state names, then its states and
 * transitions, because a transition can only be resolved once the names it may mention are known.
 * The first problem found throws through Fail, so a caller gets either a complete definition or
 * none. Every index stored here has been checked against its list, and the state machine relies on
 * that when it indexes without checks of its own.
 */
#include "engine/anim/ControllerDefinition.hpp"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.hpp"

namespace puddle {

using anim_json::Fail;

// The result doubles as the slot of the parameter's value in StateMachine, so it depends on
// declaration order. An unknown name gives -1.
int ControllerDefinition::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// A layer out of range gives the same -1 as an unknown state name; a caller that must tell them
// apart checks the layer first, as StateMachine::Play does.
int ControllerDefinition::FindState(int layer, const std::string& stateName) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

namespace {

// Resolves one transition against def.parameters and stateNames, so both must be complete before
// the call. The layer is still being filled at that point; only its name is read, for messages.
TransitionDefinition ParseTransition(const nlohmann::json& t, const ControllerDefinition& def, const LayerDefinition& layer,
                                     const std::vector<std::string>& stateNames, bool fromAnyState, const std::string& where) {
  if (!t.is_object()) Fail(where, "a transition must be an object");
  TransitionDefinition tr;
  const bool toExit = anim_json::OptionalBool(t, "exit", false, where);
  if (toExit) {
    if (t.contains("to")) Fail(where, "a transition goes either \"to\" a state or to the \"exit\"");
    if (fromAnyState) Fail(where, "an any-state transition cannot go to the exit");
    tr.to = TransitionDefinition::kExit;
  } else {
    const std::string to = anim_json::RequiredString(t, "to", where);
    // This -1 has the same value as kExit, so the check below must stay in this branch: without it
    // a misspelt state name would silently become an exit.
    tr.to = -1;
    for (size_t i = 0; i < stateNames.size(); ++i)
      if (stateNames[i] == to) tr.to = static_cast<int>(i);
    if (tr.to < 0) Fail(where, "transition to unknown state \"" + to + "\" in layer \"" + layer.name + "\"");
  }
  if (auto c = t.find("conditions"); c != t.end()) {
    if (!c->is_array()) Fail(where, "\"conditions\" must be an array");
    for (const auto& cj : *c) {
      if (!cj.is_object()) Fail(where, "a condition must be an object");
      const std::string p = anim_json::RequiredString(cj, "parameter", where);
      ConditionDefinition cond;
      cond.parameter = def.FindParameter(p);
      if (cond.parameter < 0) Fail(where, "condition on unknown parameter \"" + p + "\"");
      const ParameterDefinition& pd = def.parameters[static_cast<size_t>(cond.parameter)];
      // A bool condition has to spell out its value even though the struct defaults to true. A
      // trigger condition keeps that default, which makes it pass while the trigger is set.
      if (pd.type == ParameterType::Bool) {
        auto v = cj.find("value");
        if (v == cj.end() || !v->is_boolean()) Fail(where, "a condition on bool \"" + p + "\" needs \"value\": true/false");
        cond.expected = v->get<bool>();
      } else if (cj.contains("value")) {
        Fail(where, "trigger \"" + p + "\" takes no \"value\"");
      }
      tr.conditions.push_back(cond);
    }
  }
  // An absent key leaves the optional unset, so the conditions alone decide; a given 0 is a real
  // exit time. Values above 1 count passes: 2.5 is halfway through the third pass.
  if (t.contains("exitTime")) {
    const double e = anim_json::OptionalNumber(t, "exitTime", 0, where);
    if (e < 0) Fail(where, "\"exitTime\" must not be negative");
    tr.exitTime = static_cast<float>(e);
  }
  tr.offset = static_cast<float>(anim_json::OptionalNumber(t, "offset", 0, where));
  if (tr.offset < 0 || tr.offset > 1) Fail(where, "\"offset\" is a normalized time between 0 and 1");
  tr.canTransitionToSelf = anim_json::OptionalBool(t, "canTransitionToSelf", true, where);
  // Without a condition and an exit time a transition would fire on every frame.
  if (tr.conditions.empty() && !tr.exitTime) Fail(where, "a transition needs a condition or an exit time");
  return tr;
}

}  // namespace

ControllerDefinition ParseControllerDefinition(const nlohmann::json& doc, const std::string& name) {
  const std::string where = "controller \"" + name + "\"";
  if (!doc.is_object()) Fail(where, "the document must be a JSON object");
  ControllerDefinition def;
  def.name = name;
  // Parameters come before layers because conditions look them up in def while the layers are
  // parsed.
  if (auto p = doc.find("parameters"); p != doc.end()) {
    if (!p->is_array()) Fail(where, "\"parameters\" must be an array");
    for (const auto& pj : *p) {
      if (!pj.is_object()) Fail(where, "a parameter must be an object");
      ParameterDefinition pd;
      pd.name = anim_json::RequiredString(pj, "name", where);
      const std::string type = anim_json::RequiredString(pj, "type", where + " parameter \"" + pd.name + "\"");
      if (type == "trigger") {
        pd.type = ParameterType::Trigger;
      } else if (type == "bool") {
        pd.type = ParameterType::Bool;
        pd.defaultBool = anim_json::OptionalBool(pj, "default", false, where);
      } else {
        Fail(where, "parameter \"" + pd.name + "\" has unknown type \"" + type + "\" (trigger or bool)");
      }
      // Must run before the push, or each parameter would find itself. A second entry of the same
      // name could never be reached, since FindParameter returns the first match.
      if (def.FindParameter(pd.name) >= 0) Fail(where, "parameter \"" + pd.name + "\" is declared twice");
      def.parameters.push_back(std::move(pd));
    }
  }
  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array() || layers->empty()) Fail(where, "needs a non-empty \"layers\" array");
  for (size_t li = 0; li < layers->size(); ++li) {
    const auto& lj = (*layers)[li];
    if (!lj.is_object()) Fail(where, "a layer must be an object");
    LayerDefinition layer;
    // An unnamed layer is called after its index, so the first one becomes "Layer 0".
    layer.name = anim_json::OptionalString(lj, "name", "Layer " + std::to_string(li), where);
    const std::string whereLayer = where + " layer \"" + layer.name + "\"";
    auto states = lj.find("states");
    if (states == lj.end() || !states->is_array() || states->empty()) Fail(whereLayer, "needs a non-empty \"states\" array");
    // First pass over the states: collects only the names, so a transition may point to a state
    // declared later. With Idle and Tap in that order, Idle's transition to Tap resolves to 1
    // before Tap itself has been read.
    std::vector<std::string> stateNames;
    std::set<std::string> seen;
    for (const auto& sj : *states) {
      if (!sj.is_object()) Fail(whereLayer, "a state must be an object");
      stateNames.push_back(anim_json::RequiredString(sj, "name", whereLayer));
      if (!seen.insert(stateNames.back()).second) Fail(whereLayer, "state \"" + stateNames.back() + "\" is declared twice");
    }
    // The second pass keeps the order of the first, so an index into stateNames is also the index
    // into layer.states.
    for (size_t si = 0; si < states->size(); ++si) {
      const auto& sj = (*states)[si];
      StateDefinition st;
      st.name = stateNames[si];
      const std::string whereState = whereLayer + " state \"" + st.name + "\"";
      st.clipAddress = anim_json::OptionalString(sj, "clip", "", whereState);
      // Speed 0 is accepted and holds the state's clock still; a negative speed is refused because
      // the state machine only counts time upward.
      st.speed = static_cast<float>(anim_json::OptionalNumber(sj, "speed", 1, whereState));
      if (st.speed < 0) Fail(whereState, "\"speed\" must not be negative");
      // Left unset when the key is absent, so that the clip's own loop flag applies; an explicit
      // false turns looping off even for a looping clip.
      if (sj.contains("loop")) st.loop = anim_json::OptionalBool(sj, "loop", false, whereState);
      if (auto tj = sj.find("transitions"); tj != sj.end()) {
        if (!tj->is_array()) Fail(whereState, "\"transitions\" must be an array");
        for (size_t ti = 0; ti < tj->size(); ++ti)
          st.transitions.push_back(
              ParseTransition((*tj)[ti], def, layer, stateNames, false, whereState + " transition " + std::to_string(ti)));
      }
      layer.states.push_back(std::move(st));
    }
    if (auto aj = lj.find("anyStateTransitions"); aj != lj.end()) {
      if (!aj->is_array()) Fail(whereLayer, "\"anyStateTransitions\" must be an array");
      for (size_t ti = 0; ti < aj->size(); ++ti)
        layer.anyStateTransitions.push_back(
            ParseTransition((*aj)[ti], def, layer, stateNames, true, whereLayer + " any-state transition " + std::to_string(ti)));
    }
    // The first state is the default when none is named. front() is valid here because an empty
    // states array was refused above.
    const std::string defaultName = anim_json::OptionalString(lj, "defaultState", stateNames.front(), whereLayer);
    layer.defaultState = -1;
    for (size_t i = 0; i < stateNames.size(); ++i)
      if (stateNames[i] == defaultName) layer.defaultState = static_cast<int>(i);
    if (layer.defaultState < 0) Fail(whereLayer, "default state \"" + defaultName + "\" does not exist");
    if (auto bj = lj.find("behaviours"); bj != lj.end()) {
      if (!bj->is_array()) Fail(whereLayer, "\"behaviours\" must be an array of type names");
      for (const auto& b : *bj) {
        // The type test has to come first, since get_ref throws the JSON library's own exception
        // on a value that is not a string. Whether the type is registered is not checked here.
        if (!b.is_string() || b.get_ref<const std::string&>().empty()) Fail(whereLayer, "a behaviour is a type name");
        layer.behaviours.push_back(b.get<std::string>());
      }
    }
    def.layers.push_back(std::move(layer));
  }
  return def;
}

}  // namespace puddle
