#pragma once
// The fourteen slime colours; the colour table has one set per value.
#include "engine/core/Enum.hpp"

namespace Quibblo::Common::Slime {

PUDDLE_ENUM(SlimeColor, LightBlue = 0, Orange = 1, White = 2, Cream = 3, LightGreen = 4, Green = 5, Yellow = 6, BlueGreen = 7,
            Blue = 8, Pink = 9, Magenta = 10, Red = 11, Purple = 12, Gray = 13)

}  // namespace Quibblo::Common::Slime
