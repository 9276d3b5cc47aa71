#pragma once
// A box collider: `size` (width, height) in the object's units around `offset`, turning with the object.
#include "engine/physics/Collider2D.hpp"

namespace puddle {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};

  Vector2 Size() const { return size; }
  void SetSize(Vector2 value);

  static void Bind(Binder<BoxCollider2D>& b);

 protected:
  std::unique_ptr<b2Shape> MakeShape(const ShapeFrame& frame) const override;
};

}  // namespace puddle
