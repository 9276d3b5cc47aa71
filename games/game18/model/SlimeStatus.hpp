#pragma once
#include "engine/core/Enum.hpp"

namespace Quibblo::Game18::Model {

// waiting: idling and tappable; stopping: frozen while another slime drops; falling: its own
// dismiss-and-drop runs; fallen: landed, no longer tappable.
PUDDLE_ENUM(SlimeStatus, waiting = 0, stopping = 1, falling = 2, fallen = 3)

}  // namespace Quibblo::Game18::Model
