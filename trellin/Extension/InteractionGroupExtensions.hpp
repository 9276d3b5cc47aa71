#pragma once
// The effective interactable state of an interaction group (a canvas group) once its enclosing
// groups are taken into account. Written over any group component that reports Interactable() and
// IgnoreParentGroups(), so it serves the UI's canvas groups as they are.
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Trellin::InteractionGroupExtensions {

template <class TGroup>
concept InteractionGroup = std::is_base_of_v<puddle::Component, TGroup> && requires(const TGroup& g) {
  { g.Interactable() } -> std::convertible_to<bool>;
  { g.IgnoreParentGroups() } -> std::convertible_to<bool>;
};

// Walks up from `group` while it is interactable, does not ignore its parents and an enclosing
// group exists; the answer is the flag of the group where the walk stops.
template <InteractionGroup TGroup>
bool IsInteractableRecursive(const TGroup& group) {
  const TGroup* current = &group;
  while (current->Interactable() && !current->IgnoreParentGroups()) {
    const puddle::SceneObject* parent = current->Owner().Parent();
    const TGroup* enclosing = nullptr;
    for (const puddle::SceneObject* o = parent; o && !enclosing; o = o->Parent()) enclosing = o->template GetComponent<TGroup>();
    if (!enclosing) break;
    current = enclosing;
  }
  return current->Interactable();
}

}  // namespace Quibblo::Trellin::InteractionGroupExtensions
