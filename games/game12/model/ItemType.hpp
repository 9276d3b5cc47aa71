#pragma once
// Every item a child can hand the slime: four of mealtime, four of the toilet.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game12::Model {

PUDDLE_ENUM(ItemType, Cup = 0, Spoon = 1, Fork = 2, Dish = 3, Poop = 4, Fart = 5, Toilet = 6, ToiletPaper = 7)

}  // namespace Quibblo::Game12::Model
