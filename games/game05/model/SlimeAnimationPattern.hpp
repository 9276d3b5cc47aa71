#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game05::Model {

// How the slime reacts while an item plays its action.
PUDDLE_ENUM(SlimeAnimationPattern, Jump = 0, Laugh = 1, Read = 2)

}  // namespace Quibblo::Game05::Model
