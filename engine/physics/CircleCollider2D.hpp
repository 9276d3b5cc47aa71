#pragma once
// A circle collider: `radius` in the object's units, scaled by the larger of its world scale's axes.
#include "engine/physics/Collider2D.hpp"

namespace puddle {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  float Radius() const { return radius; }
  // Negative radii are taken as 0; a tiny floor keeps the shape valid for the solver.
  void SetRadius(float value);

  static void Bind(Binder<CircleCollider2D>& b);

 protected:
  std::unique_ptr<b2Shape> MakeShape(const ShapeFrame& frame) const override;
};

}  // namespace puddle
