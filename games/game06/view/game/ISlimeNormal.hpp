#pragma once
// What an area may do with its slime.
#include <string>

#include "engine/rx/Observable.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeNormalShapeType.hpp"

namespace Quibblo::Game06::View::Game {

class ISlimeNormal {
 public:
  virtual ~ISlimeNormal() = default;
  virtual void SetColor(Common::Slime::SlimeColor color) = 0;
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
  virtual puddle::Task<void> PlayVoiceAtRandomAsync(puddle::CancellationToken token) = 0;
  // Reads with the mouth of `vowelText` (a vowel's name, any case) until the reading's end event.
  virtual puddle::Task<void> ReadAsync(std::string vowelText, puddle::CancellationToken token) = 0;
  // One shape change (one side Base) until its end event.
  virtual puddle::Task<void> TransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                            puddle::CancellationToken token) = 0;
  virtual void Wait() = 0;
};

}  // namespace Quibblo::Game06::View::Game
