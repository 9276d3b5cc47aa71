#pragma once
#include "engine/rx/Observable.hpp"
#include "games/game11/model/HandbellPitch.hpp"

namespace Quibblo::Game11::View::Game {

// The row of bells, as the presenter hears it.
class IHandbellCollection {
 public:
  virtual ~IHandbellCollection() = default;
  // Every bell's presses (and releases), merged.
  virtual puddle::Observable<Model::HandbellPitch> OnTaikoPressAsObservable() const = 0;
  virtual puddle::Observable<Model::HandbellPitch> OnTaikoReleaseAsObservable() const = 0;
  // Any bell is held down.
  virtual bool isTapEach() const = 0;
};

}  // namespace Quibblo::Game11::View::Game
