#pragma once
#include "engine/rx/Observable.hpp"
#include "games/game05/model/ItemType.hpp"

namespace Quibblo::Game05::View::Game {

// One of the things beside the slime: its idle animation and its taps.
class IItem {
 public:
  virtual ~IItem() = default;
  virtual Model::ItemType ItemType() const = 0;
  virtual void Stop() = 0;
  virtual void Wait() = 0;
  // The pointer downs on its button sprite.
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
};

}  // namespace Quibblo::Game05::View::Game
