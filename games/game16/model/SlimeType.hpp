#pragma once
// Game 16's own slime kinds: eight colours of the ordinary slime, then the two special kinds.
// SlimeTypeDev is the master data's choice: Random, or one kind shifted up by one.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game16::Model {

PUDDLE_ENUM(SlimeType, LightBlue = 0, Orange = 1, LightGreen = 2, Pink = 3, Red = 4, Purple = 5, Yellow = 6, Gray = 7, Fizzet = 8,
            Drossel = 9)

PUDDLE_ENUM(SlimeTypeDev, Random = 0, LightBlue = 1, Orange = 2, LightGreen = 3, Pink = 4, Red = 5, Purple = 6, Yellow = 7,
            Gray = 8, Fizzet = 9, Drossel = 10)

// The ordinary slime's colours come first; Fizzet and Drossel are drawn differently.
inline bool IsColorKind(SlimeType type) { return static_cast<int>(type) < static_cast<int>(SlimeType::Fizzet); }

}  // namespace Quibblo::Game16::Model
