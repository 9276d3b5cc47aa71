#pragma once
// The shapes an ordinary slime can take; Base is its usual shape, the others are morphs.
#include "engine/core/Enum.hpp"

namespace Quibblo::Common::Slime {

PUDDLE_ENUM(SlimeNormalShapeType, Base = 0, Liquid = 1, Spine = 2, Square = 3, Circle = 4)

}  // namespace Quibblo::Common::Slime
