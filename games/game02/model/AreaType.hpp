#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game02::Model {

// The two halves of the screen, each with its own slime and its own series of little scenes.
PUDDLE_ENUM(AreaType, Upper = 0, Lower = 1)

}  // namespace Quibblo::Game02::Model
