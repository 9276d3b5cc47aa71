#pragma once
// Everything the rules of game 6 may do to the scene. Operations without an area act on the play
// area; buttons are addressed by their key.
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"
#include "games/game06/model/AreaType.hpp"

namespace Quibblo::Game06::Presenter {

class IGamePresenter {
 public:
  virtual ~IGamePresenter() = default;
  virtual puddle::Vector3 GetAreaPosition(Model::AreaType area) const = 0;
  virtual void SetAreaPosition(Model::AreaType area, puddle::Vector3 position) = 0;
  virtual int ButtonCharacterPositionCount() const = 0;
  virtual void SetCharacterPositionActive(Model::AreaType area, int index, bool active) = 0;
  virtual void SetCharacterText(Model::AreaType area, int index, const std::string& text) = 0;
  virtual puddle::Observable<int> CharacterWillTapAsObservable() = 0;
  virtual puddle::Observable<int> CharacterDidTapAsObservable() = 0;
  virtual void CharacterAllResetTextColor() = 0;
  virtual void CharacterAllStop() = 0;
  virtual void CharacterStop(int index) = 0;
  virtual void CharacterAllWait() = 0;
  // Speaks a character, cutting short the one before; completes when the voice source has gone quiet.
  virtual puddle::Task<void> PlayCharacterAudioClipAsync(puddle::Ref<puddle::AudioClip> clip,
                                                         puddle::CancellationToken token) = 0;
  virtual puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() = 0;
  virtual void SlimeSetColor(Model::AreaType area, Common::Slime::SlimeColor color) = 0;
  virtual puddle::Task<void> SlimePlayVoiceAtRandomAsync(puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimeReadAsync(std::string vowelText, puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimeTransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                                 puddle::CancellationToken token) = 0;
  virtual void SlimeWait() = 0;
  // Plays the slide to the next row and completes at its end.
  virtual puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) = 0;
};

}  // namespace Quibblo::Game06::Presenter
