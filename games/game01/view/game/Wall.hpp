#pragma once
// Invisible walls just outside the screen's edges, sized from the main camera on the first frame.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/BoxCollider2D.hpp"

namespace Quibblo::Game01::View::Game {

class Wall : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.View.Game.Wall";
  static void Bind(puddle::BinderOf<Wall> auto& b) {
    b.Field("boxColliderTop", &Wall::boxColliderTop);
    b.Field("boxColliderBottom", &Wall::boxColliderBottom);
    b.Field("boxColliderRight", &Wall::boxColliderRight);
    b.Field("boxColliderLeft", &Wall::boxColliderLeft);
  }
  static constexpr float kThickness = 5;
  static constexpr float kExtraWidth = 10;

  // Sizes the four walls around the world rectangle from `lower` to `upper` (the viewport corners).
  void Fit(puddle::Vector3 lower, puddle::Vector3 upper);

  puddle::Ref<puddle::BoxCollider2D> boxColliderTop;
  puddle::Ref<puddle::BoxCollider2D> boxColliderBottom;
  puddle::Ref<puddle::BoxCollider2D> boxColliderRight;
  puddle::Ref<puddle::BoxCollider2D> boxColliderLeft;

 protected:
  void Start() override;
};

}  // namespace Quibblo::Game01::View::Game
