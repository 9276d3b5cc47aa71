#pragma once
// Surface data shared by colliders: friction, bounciness and the bounce threshold. Where two
// colliders meet, friction is the geometric mean of theirs, bounciness the larger one and the
// threshold the smaller one. A hit bounces only when the bodies approach faster than the threshold
// (m/s along the contact normal); slower hits stop dead along the normal, so bodies that move slowly
// and should still bounce need a low threshold on their material.
#include "engine/content/Asset.hpp"
#include "engine/content/Binding.hpp"

namespace puddle {

class PhysicsMaterial2D : public DataAsset {
 public:
  static constexpr float kDefaultFriction = 0.4f;
  static constexpr float kDefaultBounciness = 0.0f;
  static constexpr float kDefaultBounceThreshold = 1.0f;

  float friction = kDefaultFriction;
  float bounciness = kDefaultBounciness;
  float bounceThreshold = kDefaultBounceThreshold;

  float Friction() const { return friction; }
  float Bounciness() const { return bounciness; }
  float BounceThreshold() const { return bounceThreshold; }
  void SetFriction(float value);
  void SetBounciness(float value);
  void SetBounceThreshold(float value);

  static void Bind(Binder<PhysicsMaterial2D>& b);
};

}  // namespace puddle
