#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game17::Model {

// The three drums, as the child sees them from the left.
PUDDLE_ENUM(TaikoType, Left = 0, Center = 1, Right = 2)

}  // namespace Quibblo::Game17::Model
