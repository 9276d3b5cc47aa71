#pragma once
// Speed settings handed to every slime: the push multiplier and the band its speed is kept in.
#include "engine/content/Binding.hpp"

namespace Quibblo::Game01::Model {

struct SlimeSpeed {
  static void Bind(puddle::BinderOf<SlimeSpeed> auto& b) {
    b.Field("baseSpeed", &SlimeSpeed::baseSpeed);
    b.Field("maximumSpeed", &SlimeSpeed::maximumSpeed);
    b.Field("minimumSpeed", &SlimeSpeed::minimumSpeed);
  }
  float BaseSpeed() const { return baseSpeed; }
  float MaximumSpeed() const { return maximumSpeed; }
  float MinimumSpeed() const { return minimumSpeed; }

  float baseSpeed = 0;
  float maximumSpeed = 0;
  float minimumSpeed = 0;
};

}  // namespace Quibblo::Game01::Model
