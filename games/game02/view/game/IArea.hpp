#pragma once
#include "engine/rx/Observable.hpp"
#include "games/game02/model/AreaType.hpp"

namespace Quibblo::Game02::View::Game {

// One half of the screen: its slime and the enable-tap signal of the scene playing there.
class IArea {
 public:
  virtual ~IArea() = default;
  virtual Model::AreaType AreaType() const = 0;
  virtual void SlimeSetTapEnabled(bool enabled) = 0;
  virtual void SlimeStartWaiting() = 0;
  virtual void SlimeStopWaiting() = 0;
  virtual puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() = 0;
  // One item each time a scene of this half sends "DispatchEnableTapSignal".
  virtual puddle::Observable<puddle::Unit> DidEnableTapSignalAsObservable() = 0;
};

}  // namespace Quibblo::Game02::View::Game
