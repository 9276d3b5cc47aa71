#pragma once
// The game as a program: what slime-parade hands to the application loop. Tools that run the real
// game (the soak) start from the same configuration and add their own hooks.
#include "engine/platform/Application.hpp"

namespace slime {

// Registers every type, backend and automation hook, and returns the game's configuration.
puddle::ApplicationConfig PrepareGameApplication();

}  // namespace slime
