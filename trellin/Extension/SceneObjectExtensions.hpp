#pragma once
// Small helpers on scene objects.
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Trellin::SceneObjectExtensions {

// The live component of type T on `object`, or a new T added to it.
template <class T>
requires std::is_base_of_v<puddle::Component, T> T& GetOrAddComponent(puddle::SceneObject& object) {
  if (T* existing = object.GetComponent<T>(); existing && !existing->IsDestroyRequested()) return *existing;
  return *object.AddComponent<T>();
}

}  // namespace Quibblo::Trellin::SceneObjectExtensions
