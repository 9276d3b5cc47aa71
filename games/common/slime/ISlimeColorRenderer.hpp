#pragma once
// What code may do with a slime's paint: read and set its colour.
#include "games/common/slime/SlimeColor.hpp"

namespace Quibblo::Common::Slime {

class ISlimeColorRenderer {
 public:
  virtual ~ISlimeColorRenderer() = default;
  virtual SlimeColor Color() const = 0;
  virtual void SetColor(SlimeColor color) = 0;
};

}  // namespace Quibblo::Common::Slime
