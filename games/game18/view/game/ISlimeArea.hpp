/*
 * Contract through which a group of slimes is moved, painted and animated without handing out the
 * slimes themselves. Calls with an index reach one slime, while position, colour and SlimeAllWait
 * concern the group. Taps come back as the same indices, so a value from the stream can be passed
 * straight to the indexed calls.
 */
#pragma once
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/game18/model/SlimeAreaType.hpp"

namespace Quibblo::Game18::View::Game {

// A group of slimes of one colour; slimes are found by their index (the first match).
class ISlimeArea {
 public:
  virtual ~ISlimeArea() = default;
  virtual Model::SlimeAreaType AreaType() const = 0;
  virtual puddle::Vector3 Position() const = 0;
  virtual void SetPosition(puddle::Vector3 position) = 0;
  // A count, not a bound on the indices, since each slime carries its own.
  virtual int SlimeCount() const = 0;
  virtual void SetSlimeColor(Common::Slime::SlimeColor color) = 0;
  virtual puddle::Vector3 GetSlimePosition(int index) const = 0;
  virtual void SetSlimePosition(int index, puddle::Vector3 position) = 0;
  virtual void SetSlimeTapEnabled(int index, bool enabled) = 0;
  virtual puddle::Task<void> SlimeDismissAsync(int index, puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimeFallAsync(int index, puddle::CancellationToken token) = 0;
  virtual void SlimeStop(int index) = 0;
  virtual void SlimeAllWait() = 0;
  virtual void SlimeWait(int index) = 0;
  // The indices of tapped slimes.
  virtual puddle::Observable<int> SlimeWillTapAsObservable() = 0;
};

}  // namespace Quibblo::Game18::View::Game
