#pragma once
// What the presenter may do with a bouncing slime: hear its touches and the end of its
// disappearing, and make it disappear.
#include "engine/rx/Observable.hpp"

namespace Quibblo::Game07::View::Game {

class ISlime {
 public:
  virtual ~ISlime() = default;
  // A pointer down on the slime (not on one already disappearing).
  virtual puddle::Observable<puddle::Unit> OnSlimeClickAsObservable() = 0;
  // The disappearing has ended: the slime's object may go.
  virtual puddle::Observable<puddle::Unit> OnSlimeDleteAsObservable() = 0;
  // Plays the disappearing; a slime already disappearing goes on as it was.
  virtual void slimeDelete() = 0;
};

}  // namespace Quibblo::Game07::View::Game
