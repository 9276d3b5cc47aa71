#include "engine/automation/AutomationHooks.hpp"

namespace puddle {

std::function<bool(const std::string&, std::string&)>& AutomationHooks::Screenshot() {
  static std::function<bool(const std::string&, std::string&)> hook;
  return hook;
}

std::function<std::optional<Vector2>(SceneObject&)>& AutomationHooks::ScreenPointOf() {
  static std::function<std::optional<Vector2>(SceneObject&)> hook;
  return hook;
}

std::function<std::optional<Rect>(SceneObject&)>& AutomationHooks::ScreenRectOf() {
  static std::function<std::optional<Rect>(SceneObject&)> hook;
  return hook;
}

std::function<std::string(SceneObject&)>& AutomationHooks::HiddenReason() {
  static std::function<std::string(SceneObject&)> hook;
  return hook;
}

std::function<SceneObject*(const std::string&)>& AutomationHooks::ResolveObject() {
  static std::function<SceneObject*(const std::string&)> hook;
  return hook;
}

}  // namespace puddle
