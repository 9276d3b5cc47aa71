#pragma once
// One handbell as the collection and the tests see it.
#include "engine/rx/Observable.hpp"
#include "games/game11/model/HandbellPitch.hpp"

namespace Quibblo::Game11::View::Game {

class IHandbell {
 public:
  virtual ~IHandbell() = default;
  virtual Model::HandbellPitch Pitch() const = 0;
  // Press movement and the pitch on the press stream.
  virtual void HandbellDown() = 0;
  // Release movement and the pitch on the release stream, if the bell is down; else nothing.
  virtual void HandbellUp() = 0;
  // Idle movement (the release movement's end calls it).
  virtual void HandbellWait() = 0;
  virtual puddle::Observable<Model::HandbellPitch> OnTaikoPressAsObservable() const = 0;
  virtual puddle::Observable<Model::HandbellPitch> OnTaikoReleaseAsObservable() const = 0;
  // The bell is held down.
  virtual bool isTap() const = 0;
  // The press or release movement is playing (not the idle one).
  virtual bool isAnimPlaying() const = 0;
};

}  // namespace Quibblo::Game11::View::Game
