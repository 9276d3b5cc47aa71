#pragma once
#include "engine/rx/Observable.hpp"

namespace Quibblo::Game02::View::Game {

// The slime of one half: taps, and its idle animation between scenes.
class ISlimeNormal {
 public:
  virtual ~ISlimeNormal() = default;
  // Switches the slime's collider, so that a slime in the middle of a scene takes no tap.
  virtual void SetTapEnabled(bool enabled) = 0;
  virtual void StartWaiting() = 0;
  virtual void StopWaiting() = 0;
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
};

}  // namespace Quibblo::Game02::View::Game
