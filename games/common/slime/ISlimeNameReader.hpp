#pragma once
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Common::Slime {

// A slime says its own name.
class ISlimeNameReader {
 public:
  virtual ~ISlimeNameReader() = default;
  virtual void Read(float volumeScale) = 0;
  virtual puddle::Task<void> ReadAsync(float volumeScale, puddle::CancellationToken token) = 0;
};

}  // namespace Quibblo::Common::Slime
