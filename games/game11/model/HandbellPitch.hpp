#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game11::Model {

// The eight bells: a major scale from middle C to the C above.
PUDDLE_ENUM(HandbellPitch, C4 = 0, D4 = 1, E4 = 2, F4 = 3, G4 = 4, A4 = 5, B4 = 6, C5 = 7)

}  // namespace Quibblo::Game11::Model
