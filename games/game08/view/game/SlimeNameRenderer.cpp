/*
 * Writes the slime's name into the label and triggers its animations, with one flag that keeps
 * Present and Dismiss alternating.
 */
#include "games/game08/view/game/SlimeNameRenderer.hpp"

#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game08::View::Game {

puddle::Animator* SlimeNameRenderer::Animator() {
  if (!animator) animator = Owner().GetComponent<puddle::Animator>();
  return animator.Get();
}

void SlimeNameRenderer::PresentName(Common::Slime::SlimeType type, Common::Slime::SlimeColor color) {
  if (!nameSetData) throw puddle::InvalidOperationException("The name label of game 8 has no nameSetData set.");
  if (textName) textName->SetText(nameSetData->GetSlimeName(type, color));
  // A second slime found while the label is shown changes only the text; the animation does not
  // start again.
  if (isAlreadyPresent_) return;
  if (auto* a = Animator()) a->SetTrigger(AnimatorParameter::Present);
  isAlreadyPresent_ = true;
}

void SlimeNameRenderer::DismissName() {
  if (!isAlreadyPresent_) return;
  if (auto* a = Animator()) a->SetTrigger(AnimatorParameter::Dismiss);
  isAlreadyPresent_ = false;
}

// Empties the text only: the label still counts as shown until DismissName.
void SlimeNameRenderer::ClearName() {
  if (textName) textName->SetText("");
}

}  // namespace Quibblo::Game08::View::Game
