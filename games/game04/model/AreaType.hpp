#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game04::Model {

// Play holds the material slimes and the product slime; Transition is the copy of it that the
// slide to the next round brings in.
PUDDLE_ENUM(AreaType, Play = 0, Transition = 1)

}  // namespace Quibblo::Game04::Model
