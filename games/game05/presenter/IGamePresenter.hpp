#pragma once
// Everything the rules of game 5 may do to the scene.
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"
#include "games/game05/model/ItemType.hpp"
#include "games/game05/model/SlimeAnimationPattern.hpp"

namespace Quibblo::Game05::Presenter {

class IGamePresenter {
 public:
  virtual ~IGamePresenter() = default;
  // Takes and releases one request of the framework's input blocker.
  virtual void EventHandlingPrevent() = 0;
  virtual void EventHandlingResume() = 0;
  virtual void ItemAllStop() = 0;
  virtual void ItemAllWait() = 0;
  virtual void ItemStop(Model::ItemType itemType) = 0;
  // The taps of every item, each as the item's key.
  virtual puddle::Observable<Model::ItemType> ItemWillTapAsObservable() = 0;
  // Plays the item's timeline and completes at its end.
  virtual puddle::Task<void> PerformItemActionAsync(Model::ItemType itemType, puddle::CancellationToken token) = 0;
  virtual puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() = 0;
  virtual void SlimeWait() = 0;
  // ArgumentOutOfRangeException for a value outside Jump, Laugh and Read.
  virtual puddle::Task<void> SlimeAnimationAsync(Model::SlimeAnimationPattern pattern, puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimePlayVoiceAtRandomAsync(puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimeTransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                                 puddle::CancellationToken token) = 0;
};

}  // namespace Quibblo::Game05::Presenter
