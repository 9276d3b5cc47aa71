#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game05::Model {

// The things beside the slime that the child can tap.
PUDDLE_ENUM(ItemType, Maracas = 0, Bell = 1, Newspaper = 2)

}  // namespace Quibblo::Game05::Model
