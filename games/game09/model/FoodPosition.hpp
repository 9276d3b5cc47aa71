#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game09::Model {

// Where a dish stands on the table.
PUDDLE_ENUM(FoodPosition, Left = 0, Center = 1, Right = 2)

}  // namespace Quibblo::Game09::Model
