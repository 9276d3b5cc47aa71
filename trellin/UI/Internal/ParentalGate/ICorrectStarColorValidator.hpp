#pragma once
#include "trellin/UI/Internal/ParentalGate/StarColor.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

// Tells whether a tapped star is the one the gate asks for.
class ICorrectStarColorValidator {
 public:
  virtual ~ICorrectStarColorValidator() = default;
  virtual bool IsCorrect(StarColor starColor) const = 0;
};

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
