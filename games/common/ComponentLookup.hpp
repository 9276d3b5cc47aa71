#pragma once
// Get-or-add of a component on a scene object: the live one already there, otherwise a new one.
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Common {

template <class T>
T* GetOrAddComponent(puddle::SceneObject& object) {
  if (T* existing = object.GetComponent<T>()) return existing;
  return object.AddComponent<T>();
}

}  // namespace Quibblo::Common
