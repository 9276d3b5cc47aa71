#include "engine/physics/PhysicsTypes2D.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle {

bool ContactFilter2D::IsFiltering(const Collider2D& collider) const {
  if (!useTriggers && collider.IsTrigger()) return true;
  const SceneObject& o = collider.Owner();
  if (useLayerMask && (o.Layer() < 0 || o.Layer() > 31 || (layerMask & (1 << o.Layer())) == 0)) return true;
  if (useDepth) {
    float z = o.Position().z;
    if (z < minDepth || z > maxDepth) return true;
  }
  return false;
}

Ref<Rigidbody2D> RaycastHit2D::Rigidbody() const {
  Collider2D* c = collider.Get();
  return c ? c->AttachedRigidbody() : Ref<Rigidbody2D>();
}

}  // namespace puddle
