#pragma once
// The area the child plays in, and the one with the other set that slides in.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game12::Model {

PUDDLE_ENUM(AreaType, Play = 0, Transition = 1)

}  // namespace Quibblo::Game12::Model
