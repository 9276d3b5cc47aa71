#pragma once
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"
#include "games/game05/view/game/ISlimeAnimation.hpp"

namespace Quibblo::Game05::View::Game {

// The slime beside the items: its taps, its idle animation, its reactions, shape changes and voice.
class ISlimeNormal {
 public:
  virtual ~ISlimeNormal() = default;
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
  virtual void Wait() = 0;
  // Fires the reaction's trigger and completes when its state has finished (played to its end or left).
  virtual puddle::Task<void> AnimationAsync(const ISlimeAnimation& animation, puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> PlayVoiceAtRandomAsync(puddle::CancellationToken token) = 0;
  // The shape change from `from` to `to` (one of them Base), until its state has finished.
  virtual puddle::Task<void> TransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                            puddle::CancellationToken token) = 0;
};

}  // namespace Quibblo::Game05::View::Game
