#include "engine/core/Engine.hpp"

namespace puddle {

// The loop ends after the frame that asked; the exit status is the one given.
void Engine::RequestQuit(int exitCode) {
  quitRequested_ = true;
  exitCode_ = exitCode;
}

}  // namespace puddle
