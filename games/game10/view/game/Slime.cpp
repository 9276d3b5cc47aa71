/*
 * Passes painting and reading of the colour on to the renderer, and throws when none is set rather
 * than skipping the paint or making up a colour.
 */
#include "games/game10/view/game/Slime.hpp"

#include "engine/core/Exception.hpp"

namespace Quibblo::Game10::View::Game {

void Slime::SetColor(Common::Slime::SlimeColor color) {
  if (!slimeColorRenderer) throw puddle::InvalidOperationException("A slime of game 10 has no colour renderer set.");
  slimeColorRenderer->SetColor(color);
}

Common::Slime::SlimeColor Slime::getSlimeColor() const {
  if (!slimeColorRenderer) throw puddle::InvalidOperationException("A slime of game 10 has no colour renderer set.");
  return slimeColorRenderer->Color();
}

}  // namespace Quibblo::Game10::View::Game
