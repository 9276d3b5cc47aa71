#pragma once
// The two sets of items the game alternates between: mealtime and the toilet.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game12::Model {

PUDDLE_ENUM(CollectionType, Dish = 0, Poop = 1)

}  // namespace Quibblo::Game12::Model
