/*
 * Checks clips and controllers against an object tree without playing them and gathers the
 * problems as text. The controller check walks layers and states and passes each loaded clip to
 * the clip check. That one resolves the curves with ClipBinding::Resolve, the same step the
 * animator uses, then looks for receivers of the events. The resolved binding is dropped; what
 * counts here is its problem list.
 */
#include "engine/anim/AnimationLint.hpp"

#include "engine/anim/ClipBinding.hpp"
#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace puddle {

bool SomeComponentBinds(const SceneObject& object, const std::string& method) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const auto& c : object.Components())
    if (registry.Binds(*c, method)) return true;
  return false;
}

namespace {

void AppendAnimationProblems(std::vector<std::string>& to, const std::vector<std::string>& from, const std::string& prefix) {
  for (const std::string& p : from) to.push_back(prefix + p);
}

}  // namespace

std::vector<std::string> LintClip(const AnimationClip& clip, SceneObject& root) {
  std::vector<std::string> problems;
  ClipBinding::Resolve(root, clip, LoadAnimationAsset, problems);
  // DispatchAnimationEvents calls components of the target object itself, so a method bound by a
  // child of `root` does not count.
  for (const AnimationEvent& e : clip.Events())
    if (!SomeComponentBinds(root, e.function))
      problems.push_back("clip \"" + clip.Name() + "\": event \"" + e.function + "\" at " + std::to_string(e.time) +
                         " names a method no component of \"" + root.Name() + "\" binds");
  return problems;
}

std::vector<std::string> LintController(const ControllerDefinition& controller, SceneObject& root) {
  std::vector<std::string> problems;
  const std::string where = "controller \"" + controller.name + "\"";
  for (const LayerDefinition& layer : controller.layers) {
    for (const std::string& b : layer.behaviours)
      if (!StateMachineBehaviour::IsRegistered(b))
        problems.push_back(where + " layer \"" + layer.name + "\": unknown state-machine behaviour \"" + b + "\"");
    for (const StateDefinition& state : layer.states) {
      const std::string whereState = where + " state \"" + state.name + "\": ";
      // An empty address is a state without a clip and passes; an address with no clip behind it
      // is a problem.
      if (!state.clipAddress.empty() && !state.clip) {
        problems.push_back(whereState + "clip \"" + state.clipAddress + "\" does not exist");
        continue;
      }
      if (state.clip) AppendAnimationProblems(problems, LintClip(*state.clip, root), whereState);
    }
  }
  return problems;
}

}  // namespace puddle
