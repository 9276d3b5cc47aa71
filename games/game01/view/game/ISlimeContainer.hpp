#pragma once
#include <memory>

#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/game01/model/ShapeColliderDictionary.hpp"
#include "games/game01/model/SlimeSpeed.hpp"

namespace Quibblo::Game01::View::Game {

// One drifting slime as the presenter sees it.
class ISlimeContainer {
 public:
  virtual ~ISlimeContainer() = default;
  virtual int Index() const = 0;
  virtual void SetShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) = 0;
  virtual void SetSpeed(Model::SlimeSpeed speed) = 0;
  // Fires the trigger of the pair, sets the collider radius for `to` at once and completes when the
  // clip reports the change's end.
  virtual puddle::Task<void> TransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                            puddle::CancellationToken token) = 0;
  virtual void StartWaiting() = 0;
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
  virtual void StartMoving() = 0;
  virtual void StopMoving() = 0;
};

}  // namespace Quibblo::Game01::View::Game
