#pragma once
// The slime kinds: the ordinary slime and three special kinds with their own silhouettes.
#include "engine/core/Enum.hpp"

namespace Quibblo::Common::Slime {

PUDDLE_ENUM(SlimeType, Normal = 0, Fizzet = 1, Drossel = 2, Crovan = 3)

}  // namespace Quibblo::Common::Slime
