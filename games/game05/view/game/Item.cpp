/*
 * Turns the item's idle and stop requests into animator triggers, which do nothing without an
 * animator, and hands out its button sprite's taps, which throws without a sprite.
 */
#include "games/game05/view/game/Item.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game05::View::Game {

void Item::Stop() {
  if (animator) animator->SetTrigger(AnimatorParameter::Stop);
}

void Item::Wait() {
  if (animator) animator->SetTrigger(AnimatorParameter::Wait);
}

puddle::Observable<puddle::Unit> Item::WillTapAsObservable() {
  if (!buttonSprite) throw puddle::InvalidOperationException("The item '" + Owner().Path() + "' has no button sprite.");
  return buttonSprite->WillTapAsObservable();
}

}  // namespace Quibblo::Game05::View::Game
