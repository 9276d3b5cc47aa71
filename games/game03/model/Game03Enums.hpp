#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game03::Model {

// AreaPlay is the row the child plays with; AreaTransition the row that the slide brings in.
PUDDLE_ENUM(AreaType, AreaPlay = 0, AreaTransition = 1)
// The parts of a box whose colour follows the colour scheme.
PUDDLE_ENUM(BoxColorItem, Color = 0, TintColor = 1, Frame = 2, Content = 3, MimicTongue = 4)
// The colour schemes, used in this order and round again.
PUDDLE_ENUM(BoxColorSet, Red = 0, Green = 1, Blue = 2)
PUDDLE_ENUM(BoxContentType, Cake = 0, Donut = 1, Medal = 2, Mimic = 3)

}  // namespace Quibblo::Game03::Model
