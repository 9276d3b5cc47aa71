/*
 * Separates the rules from the scene: the interactor holds this interface and never touches
 * layouts or slimes directly. Slimes are addressed by a pair of numbers, the layout's index and
 * the slime's index within it. Taps come back as an observable and morphs as tasks, so the rules
 * can wait for the scene.
 */
#pragma once
// Everything the rules of game 1 may do to the scene; layouts are found by their index.
#include <memory>

#include "engine/audio/AudioClip.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/game01/model/ShapeColliderDictionary.hpp"
#include "games/game01/model/SlimeSpeed.hpp"

namespace Quibblo::Game01::Presenter {

class IGamePresenter {
 public:
  virtual ~IGamePresenter() = default;
  virtual int LayoutPatternCount() const = 0;
  virtual void SetLayoutPatternActive(int index, bool active) = 0;
  // The dictionary is shared and const, so slimes can keep it without copying and none can alter
  // it for the others.
  virtual void SetSlimeShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) = 0;
  virtual void SetSlimeSpeed(Model::SlimeSpeed speed) = 0;
  virtual void AllSlimesStartMoving(int layoutIndex) = 0;
  virtual void AllSlimesStartWaiting(int layoutIndex) = 0;
  virtual void SlimeStartMoving(int layoutIndex, int slimeIndex) = 0;
  virtual void SlimeStopMoving(int layoutIndex, int slimeIndex) = 0;
  virtual puddle::Observable<int> SlimeWillTapAsObservable(int layoutIndex) = 0;
  // One of from and to is expected to be Base, as the interactor morphs out of Base and then back
  // into it.
  virtual puddle::Task<void> SlimeTransformAsync(int layoutIndex, int slimeIndex, Common::Slime::SlimeNormalShapeType from,
                                                 Common::Slime::SlimeNormalShapeType to, puddle::CancellationToken token) = 0;
  virtual void SlimeStartWaiting(int layoutIndex, int slimeIndex) = 0;
  virtual void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) = 0;
};

}  // namespace Quibblo::Game01::Presenter
