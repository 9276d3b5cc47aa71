#pragma once
// The drawing parts of a slime that the colour table tints (crown parts only on crowned kinds).
#include "engine/core/Enum.hpp"

namespace Quibblo::Common::Slime {

PUDDLE_ENUM(SlimeParts, Body = 0, CheekBase = 1, CheekLine = 2, Mouth = 3, CrownBase = 4, CrownOrnament = 5, CrownSkullCap1 = 6,
            CrownSkullCap2 = 7)

}  // namespace Quibblo::Common::Slime
