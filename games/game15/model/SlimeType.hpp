#pragma once
// Game 15's own slime kinds: eight colours of the ordinary slime and the three special kinds.
// SlimePattern is the master data's choice: Random, or one kind shifted up by one.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game15::Model {

PUDDLE_ENUM(SlimeType, LightBlue = 0, Orange = 1, Green = 2, BlueGreen = 3, Pink = 4, Magenta = 5, Purple = 6, Gray = 7,
            Crovan = 8, Drossel = 9, Fizzet = 10)

PUDDLE_ENUM(SlimePattern, Random = 0, LightBlue = 1, Orange = 2, Green = 3, BlueGreen = 4, Pink = 5, Magenta = 6, Purple = 7,
            Gray = 8, Crovan = 9, Drossel = 10, Fizzet = 11)

}  // namespace Quibblo::Game15::Model
