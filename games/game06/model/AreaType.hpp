#pragma once
// The area the child plays in, and the copy of buttons and slime that the slide to the next row
// brings in. Kept with the model so that the rules' interface to the scene names no view header.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game06::Model {

PUDDLE_ENUM(AreaType, Play, Transition)

}  // namespace Quibblo::Game06::Model
