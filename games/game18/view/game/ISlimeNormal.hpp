#pragma once
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Game18::View::Game {

// One tappable slime of an area.
class ISlimeNormal {
 public:
  virtual ~ISlimeNormal() = default;
  virtual int Index() const = 0;
  virtual puddle::Vector3 Position() const = 0;
  virtual void SetPosition(puddle::Vector3 position) = 0;
  virtual bool TapEnabled() const = 0;
  virtual void SetTapEnabled(bool enabled) = 0;
  // One item per pointer down while taps are enabled.
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
  virtual puddle::Task<void> DismissAsync(puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> FallAsync(puddle::CancellationToken token) = 0;
  virtual void Stop() = 0;
  virtual void Wait() = 0;
};

}  // namespace Quibblo::Game18::View::Game
