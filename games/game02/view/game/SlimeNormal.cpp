/*
 * Switches taps through the collider and the idle animation through two animator triggers. A
 * missing collider throws, since taps could not be controlled without it, whereas a missing
 * animator is skipped silently.
 */
#include "games/game02/view/game/SlimeNormal.hpp"

#include "engine/core/SceneObject.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"

namespace Quibblo::Game02::View::Game {

using Common::Slime::SlimeNormalAnimator;

void SlimeNormal::SetTapEnabled(bool enabled) {
  if (!collider) throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no collider.");
  collider->SetEnabled(enabled);
}

void SlimeNormal::StartWaiting() {
  if (animator) animator->SetTrigger(SlimeNormalAnimator::Parameter::Wait);
}

void SlimeNormal::StopWaiting() {
  if (animator) animator->SetTrigger(SlimeNormalAnimator::Parameter::Stop);
}

}  // namespace Quibblo::Game02::View::Game
