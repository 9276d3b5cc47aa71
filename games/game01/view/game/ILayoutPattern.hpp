/*
 * Describes what the presenter can ask of one arrangement: switch it on or off, give its slimes
 * their settings, and start, stop, morph or observe them. Slime indices count within the layout,
 * so the same number may occur in another one.
 */
#pragma once
#include <memory>

#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/game01/model/ShapeColliderDictionary.hpp"
#include "games/game01/model/SlimeSpeed.hpp"

namespace Quibblo::Game01::View::Game {

// One hand-made arrangement of slimes; per-slime operations find the slime by its index.
class ILayoutPattern {
 public:
  virtual ~ILayoutPattern() = default;
  // The number the presenter looks a layout up by.
  virtual int Index() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetSlimeShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) = 0;
  virtual void SetSlimeSpeed(Model::SlimeSpeed speed) = 0;
  virtual void AllSlimesStartMoving() = 0;
  virtual void AllSlimesStartWaiting() = 0;
  // Resumes the drift of one slime, as after a morph, and leaves the others alone.
  virtual void SlimeStartMoving(int slimeIndex) = 0;
  virtual void SlimeStopMoving(int slimeIndex) = 0;
  virtual puddle::Task<void> SlimeTransformAsync(int slimeIndex, Common::Slime::SlimeNormalShapeType from,
                                                 Common::Slime::SlimeNormalShapeType to, puddle::CancellationToken token) = 0;
  virtual void SlimeStartWaiting(int slimeIndex) = 0;
  // The indices of tapped slimes.
  virtual puddle::Observable<int> SlimeWillTapAsObservable() = 0;
};

}  // namespace Quibblo::Game01::View::Game
