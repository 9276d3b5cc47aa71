#pragma once
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Common::Slime {

// A slime makes one of its voice sounds, picked at random.
class ISlimeVoicePlayer {
 public:
  virtual ~ISlimeVoicePlayer() = default;
  virtual void PlayAtRandom() = 0;
  virtual puddle::Task<void> PlayAtRandomAsync(puddle::CancellationToken token) = 0;
};

}  // namespace Quibblo::Common::Slime
