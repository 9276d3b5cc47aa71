#include "games/game01/view/game/SlimeContainer.hpp"

#include <limits>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "games/common/ComponentLookup.hpp"
#include "games/common/ObservableAwait.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"

namespace Quibblo::Game01::View::Game {

using Common::Slime::SlimeNormalAnimator;
using Common::Slime::SlimeNormalShapeType;

const Model::ShapeColliderDictionary& SlimeContainer::ShapeColliderDictionary() const {
  static const Model::ShapeColliderDictionary kEmpty;
  return shapeColliderDictionary_ ? *shapeColliderDictionary_ : kEmpty;
}

puddle::Task<void> SlimeContainer::TransformAsync(SlimeNormalShapeType from, SlimeNormalShapeType to,
                                                  puddle::CancellationToken token) {
  // The pair is checked before anything changes.
  const auto& trigger = SlimeNormalAnimator::Parameter::GetFromShapeType(from, to);
  const auto& radii = ShapeColliderDictionary();
  auto radius = radii.find(to);
  if (radius == radii.end())
    throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no collider radius for the shape " +
                                            std::string(puddle::EnumName(to)) + ".");
  auto receiver = animationEventReceiver;
  if (!receiver)
    throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no animation event receiver.");
  // Subscribe before firing, so that an end reported in the same frame is not missed.
  puddle::Task<SlimeNormalShapeType> finished =
      from == SlimeNormalShapeType::Base
          ? Common::FirstAsync<SlimeNormalShapeType>(receiver->DidTransformFromBaseFinishAsObservable(),
                                                     [to](const SlimeNormalShapeType& s) { return s == to; }, token)
          : Common::FirstAsync<SlimeNormalShapeType>(receiver->DidTransformToBaseFinishAsObservable(),
                                                     [from](const SlimeNormalShapeType& s) { return s == from; }, token);
  if (animator) animator->SetTrigger(trigger);
  if (collider) collider->SetRadius(radius->second);
  co_await finished;
}

void SlimeContainer::StartWaiting() {
  if (animator) animator->SetTrigger(SlimeNormalAnimator::Parameter::Wait);
}

puddle::Observable<puddle::Unit> SlimeContainer::WillTapAsObservable() {
  return Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner())->OnPointerDownAsObservable();
}

void SlimeContainer::StartMoving() {
  if (!rigidbody) return;
  constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  puddle::Vector2 velocity = rigidbody->Velocity();
  if (velocity.x > kEpsilon || velocity.y > kEpsilon) return;
  int a = puddle::Random::Range(kPushRangeMin, kPushRangeMaxExclusive);
  int b = puddle::Random::Range(kPushRangeMin, kPushRangeMaxExclusive);
  rigidbody->AddForce({speed_.baseSpeed * static_cast<float>(a), speed_.baseSpeed * static_cast<float>(b)});
}

void SlimeContainer::StopMoving() {
  if (rigidbody) rigidbody->SetVelocity({0, 0});
}

void SlimeContainer::LimitSpeed() {
  if (!rigidbody) return;
  puddle::Vector2 velocity = rigidbody->Velocity();
  float speed = velocity.Magnitude();
  if (speed > speed_.maximumSpeed) {
    rigidbody->SetVelocity(velocity / kSpeedStep);
  } else if (speed < speed_.minimumSpeed) {
    rigidbody->SetVelocity(velocity * kSpeedStep);
  }
}

}  // namespace Quibblo::Game01::View::Game
