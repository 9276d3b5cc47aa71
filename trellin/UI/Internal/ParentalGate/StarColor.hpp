#pragma once
// The star colours of the parental gate and the answers of one selection.
#include "engine/core/Enum.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

// There is no value 0: an unset colour is never a correct answer.
PUDDLE_ENUM(StarColor, Blue = 1, Pink = 2, Yellow = 3)

PUDDLE_ENUM(SelectionResultType, Pending = 0, Closed = 1, Succeeded = 2, Failed = 3)

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
