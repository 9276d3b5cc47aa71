#pragma once
#include "games/common/slime/SlimeType.hpp"

namespace Quibblo::Common::Slime {

// Which kind a slime is.
class ISlimeTypeProvider {
 public:
  virtual ~ISlimeTypeProvider() = default;
  virtual Quibblo::Common::Slime::SlimeType SlimeType() const = 0;
};

}  // namespace Quibblo::Common::Slime
