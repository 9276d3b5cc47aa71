#pragma once
// A drifting slime: its body and collider, its animated drawing and its tap stream. Every frame
// its speed is kept between the minimum and maximum of its SlimeSpeed; a slime that should be
// drifting but has come to rest gets a new push, and one that slides along a wall is turned off it.
#include <memory>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/rx/Subject.hpp"
#include "games/game01/view/game/ISlimeContainer.hpp"
#include "games/game01/view/game/SlimeAnimationEventReceiver.hpp"

namespace Quibblo::Game01::View::Game {

class SlimeContainer : public puddle::Component, public ISlimeContainer, public puddle::ICollisionHandler2D {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.View.Game.SlimeContainer";
  static void Bind(puddle::BinderOf<SlimeContainer> auto& b) {
    b.Field("index", &SlimeContainer::index);
    b.Field("animator", &SlimeContainer::animator);
    b.Field("animationEventReceiver", &SlimeContainer::animationEventReceiver);
    b.Field("collider", &SlimeContainer::collider);
    b.Field("rigidbody", &SlimeContainer::rigidbody);
  }

  // Push factors are drawn from [-179, 179).
  static constexpr int kPushRangeMin = -179;
  static constexpr int kPushRangeMaxExclusive = 179;
  static constexpr float kSpeedStep = 1.1f;
  // Slower than this counts as at rest; after this many frames at rest a drifting slime is pushed again.
  static constexpr float kRestSpeed = 0.05f;
  static constexpr int kRestFramesBeforePush = 30;
  // A bounce touches a wall for a frame or two; touching one for this many frames is a slide (a hit
  // too shallow to bounce), and the slime is turned to leave the wall at kLeaveSlope (about 15°).
  static constexpr int kWallFramesBeforeLeaving = 30;
  static constexpr float kLeaveSlope = 0.26f;

  int Index() const override { return index; }
  void SetShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) override {
    shapeColliderDictionary_ = std::move(dictionary);
  }
  const Model::ShapeColliderDictionary& ShapeColliderDictionary() const;
  void SetSpeed(Model::SlimeSpeed value) override { speed_ = value; }
  const Model::SlimeSpeed& Speed() const { return speed_; }

  puddle::Task<void> TransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                    puddle::CancellationToken token) override;
  void StartWaiting() override;
  puddle::Observable<puddle::Unit> WillTapAsObservable() override;
  void StartMoving() override;
  void StopMoving() override;

  // Keeps the speed inside the band: one step of 1.1 per frame (a slime at rest stays at rest).
  void LimitSpeed();
  // Between StartMoving and StopMoving a slime drifts: one that has come to rest anyway (pressed
  // into a corner, or pushed with a zero draw) is pushed again after kRestFramesBeforePush frames,
  // and one that has touched walls (colliders without a body) for kWallFramesBeforeLeaving frames
  // is turned away from them at the same speed.
  void KeepDrifting();
  bool IsDrifting() const { return drifting_; }

  int index = 0;
  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<SlimeAnimationEventReceiver> animationEventReceiver;
  puddle::Ref<puddle::CircleCollider2D> collider;
  puddle::Ref<puddle::Rigidbody2D> rigidbody;

 protected:
  void Update() override {
    KeepDrifting();
    LimitSpeed();
  }
  void OnCollisionEnter2D(const puddle::Collision2D& collision) override;
  void OnCollisionExit2D(const puddle::Collision2D& collision) override;

 private:
  struct WallContact {
    puddle::ObjectId collider;
    puddle::Vector2 normal;  // from the wall towards the slime
  };
  void Push();
  void LeaveWalls();

  std::shared_ptr<const Model::ShapeColliderDictionary> shapeColliderDictionary_;
  Model::SlimeSpeed speed_;
  bool drifting_ = false;
  int restFrames_ = 0;
  std::vector<WallContact> wallContacts_;
  int wallFrames_ = 0;
};

}  // namespace Quibblo::Game01::View::Game
