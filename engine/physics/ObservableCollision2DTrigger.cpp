/*
 * Hands out one relay component per object and completes its streams when that component is
 * destroyed.
 */
#include "engine/physics/ObservableCollision2DTrigger.hpp"

namespace puddle {

ObservableCollision2DTrigger& ObservableCollision2DTrigger::On(SceneObject& object) {
  // Reusing the component lets all callers of On share the same subjects.
  if (auto* existing = object.GetComponent<ObservableCollision2DTrigger>()) return *existing;
  return *object.AddComponent<ObservableCollision2DTrigger>();
}

void ObservableCollision2DTrigger::OnDestroy() {
  collisionEnter_.OnCompleted();
  collisionExit_.OnCompleted();
  triggerEnter_.OnCompleted();
  triggerExit_.OnCompleted();
}

}  // namespace puddle
