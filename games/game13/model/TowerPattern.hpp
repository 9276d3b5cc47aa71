#pragma once
// Which tower layout game 13 builds: one at random each time, or always the same one.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game13::Model {

PUDDLE_ENUM(TowerPattern, Random = 0, A = 1, B = 2, C = 3)

}  // namespace Quibblo::Game13::Model
