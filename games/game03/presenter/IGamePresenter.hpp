#pragma once
// Everything the rules of game 3 may do to the scene; rows are found by their kind, boxes by their
// position in the row.
#include <map>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/game03/model/Game03Enums.hpp"

namespace Quibblo::Game03::Presenter {

using BoxColors = std::map<Model::BoxColorItem, puddle::Color>;

class IGamePresenter {
 public:
  using AreaType = Model::AreaType;
  virtual ~IGamePresenter() = default;
  // The number of boxes of the play row.
  virtual int BoxCount() const = 0;
  virtual void AllBoxesApplyColorSet(AreaType area, const BoxColors& colors) = 0;
  virtual void AllBoxesStartWaiting(AreaType area) = 0;
  virtual void BoxClose(AreaType area, int boxIndex) = 0;
  virtual void BoxOpen(AreaType area, int boxIndex) = 0;
  virtual void BoxSetContent(AreaType area, int boxIndex, Model::BoxContentType content) = 0;
  virtual puddle::Observable<int> BoxWillTapAsObservable(AreaType area) = 0;
  virtual puddle::Observable<int> BoxWillOpenAsObservable(AreaType area) = 0;
  virtual puddle::Observable<int> BoxDidOpenAsObservable(AreaType area) = 0;
  // Starts what happens when that content comes out, and returns at once.
  virtual void PlayBoxContent(Model::BoxContentType content) = 0;
  virtual puddle::Vector3 GetAreaPosition(AreaType area) const = 0;
  virtual void SetAreaPosition(AreaType area, puddle::Vector3 position) = 0;
  virtual puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) = 0;
  virtual void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) = 0;
  // For the content check: whether that content has its timeline.
  virtual bool HasBoxContentTimeline(Model::BoxContentType content) const = 0;
};

}  // namespace Quibblo::Game03::Presenter
