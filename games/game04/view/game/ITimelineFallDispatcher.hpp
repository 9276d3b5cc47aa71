#pragma once
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Game04::View::Game {

// The falls of one material slime into the mixing bowl: fall n is played when the slime is the
// (n+1)-th pick of a round.
class ITimelineFallDispatcher {
 public:
  virtual ~ITimelineFallDispatcher() = default;
  virtual int SlimeIndex() const = 0;
  virtual int FallCount() const = 0;
  virtual puddle::Task<void> PerformFallAsync(int fallIndex, puddle::CancellationToken token) = 0;
};

}  // namespace Quibblo::Game04::View::Game
