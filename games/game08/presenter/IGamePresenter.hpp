#pragma once
// Everything the rules of game 8 may do to the scene: the arrangements (one shown at a time), the
// light and its drags, the slimes it touches, the name label and the present and clear timelines.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/game08/message/SlimeColliderMessage.hpp"

namespace Quibblo::Game08::Presenter {

class IGamePresenter {
 public:
  virtual ~IGamePresenter() = default;
  virtual int ArrangementPatternCount() const = 0;
  // Slimes of the arrangement shown now.
  virtual int SlimeCount() const = 0;
  // Shows the arrangement(s) with that index and hides every other.
  virtual void SetArrangementPatternIndex(int index) = 0;
  // The clear timeline's signal that its jingle should start.
  virtual puddle::Observable<puddle::Unit> FindOutAllSignalDidReceiveAsObservable() = 0;
  virtual puddle::Task<void> PerformPresentAsync(puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> PerformClearAsync(int index, puddle::CancellationToken token) = 0;
  // Contacts of the light's find collider with a slime of any arrangement.
  virtual puddle::Observable<Message::SlimeColliderMessage> SlimeDidLightMaskEnterAsObservable() = 0;
  virtual puddle::Observable<Message::SlimeColliderMessage> SlimeDidLightMaskExitAsObservable() = 0;
  virtual void SlimeFound(int index) = 0;
  virtual void SlimePresentName(Common::Slime::SlimeType type, Common::Slime::SlimeColor color) = 0;
  virtual void SlimeDismissName() = 0;
  virtual void SlimeClearName() = 0;
  virtual void LightMaskSetPosition(puddle::Vector3 position) = 0;
  virtual puddle::Observable<puddle::Vector3> LightMaskOnBeginDragAsObservable() = 0;
  virtual puddle::Observable<puddle::Vector3> LightMaskOnDragAsObservable() = 0;
  virtual puddle::Observable<puddle::Vector3> LightMaskOnEndDragAsObservable() = 0;
  // The indices of the slimes under the light's drag collider now.
  virtual std::vector<int> LightMaskOverlappingSlimeList() = 0;
};

}  // namespace Quibblo::Game08::Presenter
