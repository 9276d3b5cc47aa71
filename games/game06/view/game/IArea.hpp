#pragma once
// One set of kana buttons and a slime: the play area or the copy that slides in. Button
// operations find the button by its key.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"
#include "games/game06/model/AreaType.hpp"

namespace Quibblo::Game06::View::Game {

class IArea {
 public:
  virtual ~IArea() = default;
  virtual Model::AreaType AreaType() const = 0;
  // Every button, shown or not.
  virtual int ButtonCharacterPositionCount() const = 0;
  virtual puddle::Vector3 Position() const = 0;
  virtual void SetPosition(puddle::Vector3 position) = 0;
  virtual void SetCharacterPositionActive(int index, bool active) = 0;
  virtual void SetCharacterText(int index, const std::string& text) = 0;
  // The taps of the buttons shown when this is called, as their keys.
  virtual puddle::Observable<int> CharacterWillTapAsObservable() = 0;
  // The tap ends of the buttons shown when this is called, as their keys.
  virtual puddle::Observable<int> CharacterDidTapAsObservable() = 0;
  virtual void CharacterAllResetTextColor() = 0;  // every button, shown or not
  virtual void CharacterAllStop() = 0;            // the shown buttons
  virtual void CharacterStop(int index) = 0;
  virtual void CharacterAllWait() = 0;  // the shown buttons
  virtual void SlimeSetColor(Common::Slime::SlimeColor color) = 0;
  virtual puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() = 0;
  virtual puddle::Task<void> SlimePlayVoiceAtRandomAsync(puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimeReadAsync(std::string vowelText, puddle::CancellationToken token) = 0;
  virtual puddle::Task<void> SlimeTransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                                 puddle::CancellationToken token) = 0;
  virtual void SlimeWait() = 0;
};

}  // namespace Quibblo::Game06::View::Game
