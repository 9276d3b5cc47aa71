#pragma once
#include "engine/rx/Observable.hpp"
#include "games/game17/model/TaikoType.hpp"

namespace Quibblo::Game17::View::Game {

// One drum: it bounces when struck and says which drum it is.
class ITaiko {
 public:
  virtual ~ITaiko() = default;
  virtual Model::TaikoType Type() const = 0;
  // Plays the bounce from its start (also over a bounce still playing) and sends the drum's type.
  virtual void TaikoClick() = 0;
  virtual puddle::Observable<Model::TaikoType> OnClickedAsObservable() const = 0;
};

}  // namespace Quibblo::Game17::View::Game
