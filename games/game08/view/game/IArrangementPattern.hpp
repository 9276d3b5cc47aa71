#pragma once
#include "engine/core/Object.hpp"
#include "engine/rx/Observable.hpp"
#include "games/game08/message/SlimeColliderMessage.hpp"

namespace puddle {
class Collider2D;
}

namespace Quibblo::Game08::View::Game {

// One arrangement of hidden slimes; per-slime operations find the slime by its index.
class IArrangementPattern {
 public:
  virtual ~IArrangementPattern() = default;
  virtual int Index() const = 0;
  virtual int SlimeCount() = 0;
  virtual void SetActive(bool value) = 0;
  // Contacts of any of its slimes with exactly `targetCollider`, as the slime's message.
  virtual puddle::Observable<Message::SlimeColliderMessage> SlimeDidColliderEnterAsObservable(
      puddle::Ref<puddle::Collider2D> targetCollider) = 0;
  virtual puddle::Observable<Message::SlimeColliderMessage> SlimeDidColliderExitAsObservable(
      puddle::Ref<puddle::Collider2D> targetCollider) = 0;
  virtual void SlimePerformFound(int index) = 0;
};

}  // namespace Quibblo::Game08::View::Game
