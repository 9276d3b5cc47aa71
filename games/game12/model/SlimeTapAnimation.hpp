#pragma once
// The two things a tapped slime may do: turn spiky or square for a moment.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game12::Model {

PUDDLE_ENUM(SlimeTapAnimation, Spine = 0, Square = 1)

}  // namespace Quibblo::Game12::Model
