#pragma once
#include "engine/core/Object.hpp"
#include "engine/rx/Observable.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeType.hpp"

namespace puddle {
class Collider2D;
}

namespace Quibblo::Game08::View::Game {

// A slime hidden in the dark. The light finds it through trigger contacts with its collider.
class ISlime {
 public:
  virtual ~ISlime() = default;
  virtual int Index() const = 0;
  virtual Common::Slime::SlimeType Type() = 0;
  virtual Common::Slime::SlimeColor Color() = 0;
  // Contacts that begin (or end) between the slime's collider and exactly `targetCollider`.
  virtual puddle::Observable<puddle::Unit> DidColliderEnterAsObservable(puddle::Ref<puddle::Collider2D> targetCollider) = 0;
  virtual puddle::Observable<puddle::Unit> DidColliderExitAsObservable(puddle::Ref<puddle::Collider2D> targetCollider) = 0;
  // Plays "Found" and says the slime's name; nothing while the previous reading still runs.
  virtual void PerformFound() = 0;
};

}  // namespace Quibblo::Game08::View::Game
