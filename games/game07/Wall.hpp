#pragma once
// The screen-edge walls: four boxes 5 units thick just outside the visible area, sized from the main
// camera on the first frame.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/BoxCollider2D.hpp"

namespace Quibblo::Game07 {

class Wall : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game07.Wall";
  static void Bind(puddle::BinderOf<Wall> auto& b) {
    b.Field("wallTop", &Wall::wallTop);
    b.Field("wallBottom", &Wall::wallBottom);
    b.Field("wallRight", &Wall::wallRight);
    b.Field("wallLeft", &Wall::wallLeft);
  }
  static constexpr float kThickness = 5;
  static constexpr float kExtraWidth = 10;

  // Sizes the walls around the view of the main camera at depth 0.
  void game07_init();

  puddle::Ref<puddle::BoxCollider2D> wallTop;
  puddle::Ref<puddle::BoxCollider2D> wallBottom;
  puddle::Ref<puddle::BoxCollider2D> wallRight;
  puddle::Ref<puddle::BoxCollider2D> wallLeft;

 protected:
  void Start() override { game07_init(); }
};

}  // namespace Quibblo::Game07
