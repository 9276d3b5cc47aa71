#pragma once
// Keeps its object at a point of the main camera's view: `viewportPoint` (0,0 lower left, 1,1
// upper right) plus `offset` in world units, depth kept. Placed on the first frame and again
// whenever the view changes (screen size, camera size or place), so that world objects tied to a
// screen edge or corner (a collider that keeps drifting slimes clear of the header menu button)
// stay there on every screen.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Quibblo::Common {

class ViewportAnchor : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.ViewportAnchor";
  static void Bind(puddle::BinderOf<ViewportAnchor> auto& b) {
    b.Field("viewportPoint", &ViewportAnchor::viewportPoint);
    b.Field("offset", &ViewportAnchor::offset);
  }

  // Moves the object to its point of the main camera's view now (nothing without a main camera).
  void Place();

  puddle::Vector2 viewportPoint{0.5f, 0.5f};
  puddle::Vector2 offset;

 protected:
  void Start() override { Place(); }
  void LateUpdate() override { Place(); }
};

}  // namespace Quibblo::Common
