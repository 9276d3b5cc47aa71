/*
 * Pointer events only record two flags or forward to Click; LateUpdate turns the flags and the
 * interactable state into a tint, so a change shows at the next late update.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace puddle {

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(Owner()); }

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return Owner().GetComponent<Graphic>();
}

void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable()) onClick_.OnNext(Unit{});
}

void Button::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  // A press counts as inside even when no enter event came first.
  inside_ = true;
}

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::OnPointerEnter(PointerEventData&) { inside_ = true; }

void Button::OnPointerExit(PointerEventData&) { inside_ = false; }

void Button::LateUpdate() {
  if (Graphic* g = Target()) {
    g->SetStateTint(!IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor);
  }
}

void Button::OnDisable() {
  // Otherwise a button disabled while held would still count as pressed when enabled again.
  pressed_ = false;
  inside_ = false;
  if (Graphic* g = Target()) g->SetStateTint(puddle::Color::White());
}

}  // namespace puddle
