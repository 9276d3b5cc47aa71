#pragma once
#include "games/common/slime/SlimeColor.hpp"

namespace Quibblo::Game10::View::Game {

// The slime inside a balloon: only its colour matters to the game.
class ISlime {
 public:
  virtual ~ISlime() = default;
  virtual void SetColor(Common::Slime::SlimeColor color) = 0;
  virtual Common::Slime::SlimeColor getSlimeColor() const = 0;
};

}  // namespace Quibblo::Game10::View::Game
