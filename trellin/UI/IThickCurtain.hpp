#pragma once
// A full-screen transition: closes over the screen, then opens again once the scene behind it changed.
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Trellin::UI {

class IThickCurtain {
 public:
  virtual ~IThickCurtain() = default;
  // Close the curtain over the screen.
  virtual puddle::Task<void> PresentAsync(puddle::CancellationToken token) = 0;
  // Open it.
  virtual puddle::Task<void> DismissAsync(puddle::CancellationToken token) = 0;
};

}  // namespace Quibblo::Trellin::UI
