#pragma once
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeType.hpp"

namespace Quibblo::Game08::View::Game {

// The label that shows the name of the slime the light found last.
class ISlimeNameRenderer {
 public:
  virtual ~ISlimeNameRenderer() = default;
  // Writes the name (also while shown) and brings the label in if it is not shown.
  virtual void PresentName(Common::Slime::SlimeType type, Common::Slime::SlimeColor color) = 0;
  // Takes the label away if it is shown.
  virtual void DismissName() = 0;
  virtual void ClearName() = 0;
};

}  // namespace Quibblo::Game08::View::Game
