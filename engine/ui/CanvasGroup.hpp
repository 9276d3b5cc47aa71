#pragma once
// A group setting over a UI subtree: its alpha multiplies the drawing, and it can make the subtree
// not interactable or let pointers pass through. Groups nest unless one ignores its parents.
#include "engine/core/Component.hpp"

namespace puddle {

template <class T>
class Binder;

class SceneObject;

class CanvasGroup : public Component {
 public:
  static void Bind(Binder<CanvasGroup>& b);
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float Alpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool Interactable() const { return interactable; }
  void SetInteractable(bool v) { interactable = v; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups = v; }

  // The combined state for an object, from the groups on it and above it (enabled groups only, up
  // to and including the first that ignores its parents).
  static bool AllowsRaycasts(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static float CombinedAlpha(const SceneObject& object);
};

}  // namespace puddle
