#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game18::Model {

// The play area holds the slimes the child taps; the transition area is the next group sliding in.
PUDDLE_ENUM(SlimeAreaType, Play = 0, Transition = 1)

}  // namespace Quibblo::Game18::Model
