#pragma once
// Everything the rules of game 2 may do to the scene; every operation addresses one half.
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/game02/model/AreaType.hpp"

namespace Quibblo::Game02::Presenter {

class IGamePresenter {
 public:
  virtual ~IGamePresenter() = default;
  // The number of scenes in the half's series.
  virtual int GetStepsCountForArea(Model::AreaType area) const = 0;
  // Plays scene `stepIndex` of the half's series and completes at its end.
  virtual puddle::Task<void> PerformStep(Model::AreaType area, int stepIndex, puddle::CancellationToken token) = 0;
  virtual void SlimeSetTapEnabled(Model::AreaType area, bool enabled) = 0;
  virtual void SlimeStartWaiting(Model::AreaType area) = 0;
  virtual void SlimeStopWaiting(Model::AreaType area) = 0;
  virtual puddle::Observable<puddle::Unit> SlimeWillTapAsObservable(Model::AreaType area) = 0;
  virtual puddle::Observable<puddle::Unit> DidEnableTapSignalAsObservable(Model::AreaType area) = 0;
};

}  // namespace Quibblo::Game02::Presenter
