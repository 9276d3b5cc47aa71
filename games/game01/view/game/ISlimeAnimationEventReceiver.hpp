#pragma once
#include "engine/rx/Observable.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"

namespace Quibblo::Game01::View::Game {

// The ends of shape-change animations, as their clips report them.
class ISlimeAnimationEventReceiver {
 public:
  virtual ~ISlimeAnimationEventReceiver() = default;
  // The shape that a change away from Base has just reached.
  virtual puddle::Observable<Common::Slime::SlimeNormalShapeType> DidTransformFromBaseFinishAsObservable() = 0;
  // The shape that a change back to Base has just left.
  virtual puddle::Observable<Common::Slime::SlimeNormalShapeType> DidTransformToBaseFinishAsObservable() = 0;
};

}  // namespace Quibblo::Game01::View::Game
