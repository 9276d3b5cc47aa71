/*
 * Keeps one program-wide table from type name to factory: registering fills it, and creating looks
 * a name up and runs its factory for a new object.
 */
#include "engine/anim/StateMachineBehaviour.hpp"

#include <map>

namespace puddle {

namespace {
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& BehaviourFactories() {
  // Built on the first call, so registration also works during static initialisation.
  static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
  return factories;
}
}  // namespace

void StateMachineBehaviour::RegisterType(const std::string& name, Factory factory) {
  BehaviourFactories()[name] = std::move(factory);
}

std::shared_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& name) {
  auto it = BehaviourFactories().find(name);
  return it == BehaviourFactories().end() ? nullptr : it->second();
}

bool StateMachineBehaviour::IsRegistered(const std::string& name) { return BehaviourFactories().count(name) > 0; }

}  // namespace puddle
