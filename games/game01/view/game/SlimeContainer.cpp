/*
 * Moves one slime by physics and changes its shape by animation. StartMoving and StopMoving toggle
 * drifting_, and each frame KeepDrifting revives a resting slime or turns a sliding one before
 * LimitSpeed nudges the speed towards its band. The collision handlers maintain wallContacts_,
 * which KeepDrifting counts frames on and LeaveWalls takes its direction from. TransformAsync
 * checks its input, subscribes to the animation's end, fires the trigger and waits. SetSpeed and
 * SetShapeColliderDictionary have to come before movement and morphs.
 */
#include "games/game01/view/game/SlimeContainer.hpp"

#include <algorithm>
#include <cmath>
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
  // Static, so the returned reference stays valid; with no dictionary set, the lookup in
  // TransformAsync finds nothing and throws.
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
  if (!receiver) throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no animation event receiver.");
  // Subscribe before firing, so that an end reported in the same frame is not missed.
  puddle::Task<SlimeNormalShapeType> finished = from == SlimeNormalShapeType::Base
                                                    ? Common::FirstAsync<SlimeNormalShapeType>(
                                                          receiver->DidTransformFromBaseFinishAsObservable(),
                                                          [to](const SlimeNormalShapeType& s) { return s == to; }, token)
                                                    : Common::FirstAsync<SlimeNormalShapeType>(
                                                          receiver->DidTransformToBaseFinishAsObservable(),
                                                          [from](const SlimeNormalShapeType& s) { return s == from; }, token);
  if (animator) animator->SetTrigger(trigger);
  if (collider) collider->SetRadius(radius->second);
  co_await finished;
}

void SlimeContainer::StartWaiting() {
  if (animator) animator->SetTrigger(SlimeNormalAnimator::Parameter::Wait);
}

puddle::Observable<puddle::Unit> SlimeContainer::WillTapAsObservable() {
  // An existing trigger component is reused, so repeated calls do not pile up new ones.
  return Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner())->OnPointerDownAsObservable();
}

void SlimeContainer::StartMoving() {
  drifting_ = true;
  restFrames_ = 0;
  if (!rigidbody) return;
  constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  puddle::Vector2 velocity = rigidbody->Velocity();
  if (velocity.x > kEpsilon || velocity.y > kEpsilon) return;
  Push();
}

// Callers must have checked rigidbody. With baseSpeed 0.5, draws of 100 and -40 give the force
// (50, -20).
void SlimeContainer::Push() {
  int a = puddle::Random::Range(kPushRangeMin, kPushRangeMaxExclusive);
  int b = puddle::Random::Range(kPushRangeMin, kPushRangeMaxExclusive);
  rigidbody->AddForce({speed_.baseSpeed * static_cast<float>(a), speed_.baseSpeed * static_cast<float>(b)});
}

void SlimeContainer::StopMoving() {
  // Clearing the flag matters as much as zeroing the velocity: otherwise KeepDrifting would push
  // the slime again after 30 resting frames, in the middle of a held shape.
  drifting_ = false;
  if (rigidbody) rigidbody->SetVelocity({0, 0});
}

void SlimeContainer::KeepDrifting() {
  if (!drifting_ || !rigidbody) {
    // Both counts start afresh after a stop, so frames from before it cannot trigger an early push
    // or turn.
    restFrames_ = wallFrames_ = 0;
    return;
  }
  // Counts frames in a row with at least one wall touched; moving from one wall to another without
  // a gap keeps the count running.
  wallFrames_ = wallContacts_.empty() ? 0 : wallFrames_ + 1;
  if (rigidbody->Velocity().Magnitude() < kRestSpeed) {
    if (++restFrames_ >= kRestFramesBeforePush) {
      restFrames_ = 0;
      Push();
    }
    // A resting slime has no useful direction to turn, so the wall check below waits until it
    // moves again.
    return;
  }
  restFrames_ = 0;
  if (wallFrames_ >= kWallFramesBeforeLeaving) {
    wallFrames_ = 0;
    LeaveWalls();
  }
}

void SlimeContainer::LeaveWalls() {
  puddle::Vector2 away;
  for (const WallContact& c : wallContacts_) away = away + c.normal;
  // Normals of opposite walls, such as (1, 0) and (-1, 0), cancel out and leave no direction to
  // go, nor anything to normalise.
  if (away.SqrMagnitude() < 1e-6f) return;
  away = away.Normalized();
  const puddle::Vector2 velocity = rigidbody->Velocity();
  const float speed = velocity.Magnitude();
  // The part of the velocity that points away from the walls; negative when the slime is pressing
  // into them.
  const float outwards = puddle::Vector2::Dot(velocity, away);
  if (outwards >= speed * kLeaveSlope) return;  // already on its way off
  // Same speed, leaving at the slope, still heading the way it slid.
  const float leave = speed * kLeaveSlope;
  puddle::Vector2 along = velocity - away * outwards;
  // Pythagoras keeps the total speed: at speed 2, leave is 0.52 and alongSpeed about 1.93. The max
  // guards the root against a tiny negative value from rounding.
  const float alongSpeed = std::sqrt(std::max(speed * speed - leave * leave, 0.0f));
  // A slime heading straight into the wall has no sideways part to normalise, so it leaves with
  // the outward part alone.
  along = along.SqrMagnitude() > 1e-12f ? along.Normalized() * alongSpeed : puddle::Vector2{};
  rigidbody->SetVelocity(along + away * leave);
}

void SlimeContainer::OnCollisionEnter2D(const puddle::Collision2D& collision) {
  if (collision.Rigidbody() || collision.Contacts().empty()) return;  // only bodiless colliders are walls
  // Only the first contact's normal is stored, keyed by the collider's id so that the exit can
  // find it again.
  wallContacts_.push_back({collision.Collider().Id(), collision.Contacts().front().normal});
}

void SlimeContainer::OnCollisionExit2D(const puddle::Collision2D& collision) {
  const puddle::ObjectId id = collision.Collider().Id();
  // Removes whatever was stored for this collider; for one that was never recorded, nothing
  // changes.
  std::erase_if(wallContacts_, [id](const WallContact& c) { return c.collider == id; });
}

// Corrects by one factor per frame rather than clamping: with a maximum of 2, a speed of 3 falls
// to about 2.73, 2.48, 2.25, 2.05 and then 1.86.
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
