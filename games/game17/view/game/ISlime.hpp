#pragma once
#include "engine/rx/Observable.hpp"
#include "games/game17/model/TaikoType.hpp"

namespace Quibblo::Game17::View::Game {

// The drumming slime: one action at a time, each cutting off the one before; it idles when an
// action's timeline ends.
class ISlime {
 public:
  virtual ~ISlime() = default;
  virtual void Wait() = 0;
  // Drums on that drum; a value outside the three drums only stops the running action.
  virtual void Taiko(Model::TaikoType type) = 0;
  virtual void Square() = 0;
  virtual void Gizagiza() = 0;
  virtual puddle::Observable<puddle::Unit> OnClickedAsObservable() const = 0;
};

}  // namespace Quibblo::Game17::View::Game
