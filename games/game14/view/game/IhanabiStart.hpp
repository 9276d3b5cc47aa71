#pragma once
// What the presenter may do with a launched rocket: hear where it arrived, and start or stop its
// launch sound.
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"

namespace Quibblo::Game14::View::Game {

// Where a rocket arrived and which rocket style it flew (the burst plays a pattern of that style).
struct hanabiBloomData {
  puddle::Vector2 pos;
  int index = 0;
};

class IhanabiStart {
 public:
  virtual ~IhanabiStart() = default;
  // Emits once, when the rocket reaches its height (the rocket's object goes right after).
  virtual puddle::Observable<hanabiBloomData> OnArrivalAsObservable() = 0;
  virtual void PlaySound() = 0;
  virtual void StopSound() = 0;
};

}  // namespace Quibblo::Game14::View::Game
