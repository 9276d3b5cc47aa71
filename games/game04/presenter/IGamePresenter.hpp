#pragma once
// Everything the rules of game 4 may do to the scene. Area operations find the area by its kind,
// fall operations the dispatcher by its slime's key.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/game04/model/AreaType.hpp"

namespace Quibblo::Game04::Presenter {

class IGamePresenter {
 public:
  using AreaType = Model::AreaType;
  using SlimeColor = Common::Slime::SlimeColor;
  virtual ~IGamePresenter() = default;
  virtual puddle::Task<void> PerformFallAsync(int slimeIndex, int fallIndex, puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) = 0;
  // The colour chooses nothing: there is one shaking for every mix.
  virtual puddle::Task<void> PerformShakeAsync(SlimeColor productColor, puddle::CancellationToken token) = 0;
  virtual void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) = 0;
  virtual puddle::Task<void> ShowProductColorAsync(SlimeColor productColor, puddle::CancellationToken token) = 0;
  virtual puddle::Vector3 AreaGetPosition(AreaType area) const = 0;
  virtual void AreaSetPosition(AreaType area, puddle::Vector3 position) = 0;
  virtual void AllSlimeMaterialsStartWaiting(AreaType area) = 0;
  virtual puddle::Observable<puddle::Unit> EnableTapSignalDidReceiveAsObservable() = 0;
  virtual puddle::Observable<puddle::Unit> LevelUpSignalDidReceivedAsObservable() = 0;
  virtual puddle::Observable<puddle::Unit> MoveToNextSignalDidReceiveAsObservable() = 0;
  virtual int SlimeMaterialGetCount(AreaType area) const = 0;
  virtual SlimeColor SlimeMaterialGetColor(AreaType area, int slimeIndex) const = 0;
  virtual puddle::Vector3 SlimeMaterialGetPosition(AreaType area, int slimeIndex) const = 0;
  virtual puddle::Vector3 SlimeMaterialGetRotation(AreaType area, int slimeIndex) const = 0;
  virtual void SlimeMaterialSetActive(AreaType area, int slimeIndex, bool active) = 0;
  virtual void SlimeMaterialSetPosition(AreaType area, int slimeIndex, puddle::Vector3 position) = 0;
  virtual void SlimeMaterialSetRotation(AreaType area, int slimeIndex, puddle::Vector3 rotation) = 0;
  virtual void SlimeMaterialSetTapActive(AreaType area, int slimeIndex, bool active) = 0;
  virtual puddle::Observable<int> SlimeMaterialWillTapAsObservable(AreaType area) = 0;
  virtual void SlimeProductSetColor(AreaType area, SlimeColor color) = 0;
  virtual void SlimeProductSetActive(AreaType area, bool active) = 0;
  // For the content check: how many falls the slime with that key has (0 without a dispatcher),
  // and whether a product colour has its balloon.
  virtual int SlimeMaterialGetFallCount(int slimeIndex) const = 0;
  virtual bool HasSpeechBalloon(SlimeColor productColor) const = 0;
};

}  // namespace Quibblo::Game04::Presenter
