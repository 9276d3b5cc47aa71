/*
 * Names the three kinds of food that key MasterData's pictures.
 */
#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game09::Model {

PUDDLE_ENUM(FoodType, Vegetables = 0, Fish = 1, Meat = 2)

}  // namespace Quibblo::Game09::Model
