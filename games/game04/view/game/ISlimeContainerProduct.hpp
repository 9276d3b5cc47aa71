#pragma once
#include "games/common/slime/SlimeColor.hpp"

namespace Quibblo::Game04::View::Game {

// The slime that comes out of the mix.
class ISlimeContainerProduct {
 public:
  virtual ~ISlimeContainerProduct() = default;
  virtual void SetActive(bool active) = 0;
  virtual void SetColor(Common::Slime::SlimeColor color) = 0;
};

}  // namespace Quibblo::Game04::View::Game
