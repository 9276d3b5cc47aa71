#pragma once
#include "engine/rx/Observable.hpp"
#include "games/common/slime/SlimeColor.hpp"

namespace Quibblo::Game10::View::Game {

// One balloon with a slime inside: appearing, idling (tappable), popping, then the freed slime idling.
class IBalloonObject {
 public:
  virtual ~IBalloonObject() = default;
  // The balloon appears (taps off).
  virtual void Default() = 0;
  // The balloon idles and takes taps, or, once popped, its freed slime idles.
  virtual void Wait() = 0;
  // The pop (taps off); its end frees the slime.
  virtual void Break() = 0;
  // A fresh balloon: not popped, appearing.
  virtual void resetBalloon() = 0;
  // Paints the slime, then a fresh balloon.
  virtual void SetColor(Common::Slime::SlimeColor slimeColor) = 0;
  virtual bool isBreaked() const = 0;
  virtual void setEnableTap(bool enable) = 0;
  // Each accepted tap (the pop has begun).
  virtual puddle::Observable<puddle::Unit> OnClickAsObservable() const = 0;
  // Each end of a pop, with the freed slime's colour.
  virtual puddle::Observable<Common::Slime::SlimeColor> OnBreakAnimationEndAsObservable() const = 0;
};

}  // namespace Quibblo::Game10::View::Game
