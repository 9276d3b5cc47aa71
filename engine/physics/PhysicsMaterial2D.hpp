#pragma once
// Surface data shared by colliders: friction and bounciness. Where two colliders meet, friction is
// the geometric mean of theirs and bounciness the larger one.
#include "engine/content/Asset.hpp"
#include "engine/content/Binding.hpp"

namespace puddle {

class PhysicsMaterial2D : public DataAsset {
 public:
  static constexpr float kDefaultFriction = 0.4f;
  static constexpr float kDefaultBounciness = 0.0f;

  float friction = kDefaultFriction;
  float bounciness = kDefaultBounciness;

  float Friction() const { return friction; }
  float Bounciness() const { return bounciness; }
  void SetFriction(float value);
  void SetBounciness(float value);

  static void Bind(Binder<PhysicsMaterial2D>& b);
};

}  // namespace puddle
