#pragma once
// A drifting slime: its body and collider, its animated drawing and its tap stream. Every frame
// its speed is kept between the minimum and maximum of its SlimeSpeed.
#include <memory>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/rx/Subject.hpp"
#include "games/game01/view/game/ISlimeContainer.hpp"
#include "games/game01/view/game/SlimeAnimationEventReceiver.hpp"

namespace Quibblo::Game01::View::Game {

class SlimeContainer : public puddle::Component, public ISlimeContainer {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.View.Game.SlimeContainer";
  static void Bind(puddle::Binder<SlimeContainer>& b) {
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

  int index = 0;
  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<SlimeAnimationEventReceiver> animationEventReceiver;
  puddle::Ref<puddle::CircleCollider2D> collider;
  puddle::Ref<puddle::Rigidbody2D> rigidbody;

 protected:
  void Update() override { LimitSpeed(); }

 private:
  std::shared_ptr<const Model::ShapeColliderDictionary> shapeColliderDictionary_;
  Model::SlimeSpeed speed_;
};

}  // namespace Quibblo::Game01::View::Game
