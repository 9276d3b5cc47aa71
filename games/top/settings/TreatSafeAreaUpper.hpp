#pragma once
// Moves a top-anchored object down by the part of the screen outside the safe area (a notch),
// converted from pixels to a layout 2048 units high.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace Quibblo::Top {

class TreatSafeAreaUpper : public puddle::Component {
 public:
  static constexpr float WIDTH = 2048.0f;
  // How far down, in layout units, for a screen of `screenHeight` pixels with a safe area `safeHeight` high.
  static float Offset(float screenHeight, float safeHeight);
  static void Bind(puddle::BinderOf<TreatSafeAreaUpper> auto&) {}

 protected:
  void Start() override;
};

}  // namespace Quibblo::Top
