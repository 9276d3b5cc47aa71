#pragma once
#include "engine/rx/Observable.hpp"
#include "games/common/slime/SlimeColor.hpp"

namespace Quibblo::Game10::View::Game {

// The set of balloons on screen.
class IBalloonObjectCollection {
 public:
  virtual ~IBalloonObjectCollection() = default;
  // Draws a new colour for every balloon, without repeats, and resets them all (they appear).
  virtual void changeBalloonColor() = 0;
  // Every balloon idles (the unpopped ones take taps again).
  virtual void Wait() = 0;
  virtual puddle::Observable<puddle::Unit> OnClickAsObservable() const = 0;
  virtual puddle::Observable<Common::Slime::SlimeColor> OnBreakAnimationEndAsObservable() const = 0;
  // True when every balloon has popped (also when there are none).
  virtual bool isBreakAllBalloon() const = 0;
};

}  // namespace Quibblo::Game10::View::Game
