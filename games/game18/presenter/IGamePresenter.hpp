/*
 * Abstract boundary between the rules of the game and its scene, holding no state. Callers name a
 * group by its area type and a single slime by its integer index, so no scene object crosses the
 * interface. Steps that take time return a task and accept a cancellation token; the other
 * commands return nothing to wait for.
 */
#pragma once
// Everything the rules of game 18 may do to the scene. Slime operations address the play area.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/game18/model/SlimeAreaType.hpp"

namespace Quibblo::Game18::Presenter {

class IGamePresenter {
 public:
  virtual ~IGamePresenter() = default;
  virtual int SlimeCount() const = 0;
  virtual void EventHandlingPrevent() = 0;
  virtual void EventHandlingResume() = 0;
  virtual puddle::Vector3 GetAreaPosition(Model::SlimeAreaType areaType) const = 0;
  virtual void SetAreaPosition(Model::SlimeAreaType areaType, puddle::Vector3 position) = 0;
  // Takes the area as well as the colour, so the two groups can be painted differently.
  virtual void SetSlimeColor(Common::Slime::SlimeColor color, Model::SlimeAreaType areaType) = 0;
  virtual puddle::Observable<int> SlimeWillTapAsObservable() = 0;
  virtual puddle::Vector3 GetSlimePosition(int index) const = 0;
  virtual void SetSlimePosition(int index, puddle::Vector3 position) = 0;
  virtual void SetSlimeTapEnabled(int index, bool enabled) = 0;
  // The returned task is how a caller learns that the motion has ended, so a step that depends on
  // it must await it.
  virtual puddle::Task<void> SlimeDismissAsync(int index, puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimeFallAsync(int index, puddle::CancellationToken token) = 0;
  virtual void SlimeStop(int index) = 0;
  virtual void SlimeAllWait() = 0;
  virtual void SlimeWait(int index) = 0;
  virtual puddle::Task<void> PerformUniteAsync(puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) = 0;
  virtual void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) = 0;
};

}  // namespace Quibblo::Game18::Presenter
