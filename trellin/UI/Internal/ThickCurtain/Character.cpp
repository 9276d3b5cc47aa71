/*
 * Plays a sound and fires the jump trigger on a pointer press, using the animator found in Awake.
 */
#include "trellin/UI/Internal/ThickCurtain/Character.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Trellin::UI::Internal::ThickCurtain {

void Character::Bind(puddle::Binder<Character>& b) { b.Field("audioSource", &Character::audioSource); }

void Character::Awake() {
  animator_ = Owner().GetComponent<puddle::Animator>();
  uiComponent_ = Owner().GetComponent<puddle::Graphic>();
}

void Character::Start() { started_ = true; }

void Character::OnPointerDown(puddle::PointerEventData&) {
  // Presses that come before Start are ignored. Jump itself has no such check, so a direct call
  // works at any time.
  if (started_) Jump();
}

void Character::Jump() {
  if (auto* source = audioSource.Get()) source->Play();
  if (auto* a = animator_.Get()) a->SetTrigger(TriggerJump);
}

}  // namespace Quibblo::Trellin::UI::Internal::ThickCurtain
